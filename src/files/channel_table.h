// ChannelTable: the script's file channels #1 to #32 and the checks every use
// of a channel goes through. Messages go to the Reporter; whether a failure
// stops the statement is the caller's decision.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/file_channel.h"
#include "runtime/reporter.h"

namespace mirvel {

class ChannelTable {
public:
    // Channels are numbered 1 to kMaxChannels.
    static constexpr int64_t kMaxChannels = 32;
    // A "random" channel counts its positions in records of this many bytes.
    static constexpr int64_t kRecordBytes = 128;

    ChannelTable() = default;
    // Every open channel is written out and closed.
    ~ChannelTable() = default;
    ChannelTable(const ChannelTable&) = delete;
    ChannelTable& operator=(const ChannelTable&) = delete;

    // OPEN: false (after the message) when the channel cannot be opened.
    bool open(Reporter& reporter, int64_t channel, const std::string& file_name,
              std::string_view mode_word);
    // CLOSE #n: a channel outside 1..32 is reported; a free one is left alone.
    void close(Reporter& reporter, int64_t channel);
    // CLOSE, CLEAR, SYSTEM and the end of a run. Closing a channel whose
    // writes failed is reported.
    void close_all(Reporter& reporter);
    // The same without a Reporter, for the way out of a failed process.
    void close_all_silently();
    // The lowest free channel, or 0 after the message when all are open.
    int64_t lowest_free(Reporter& reporter) const;

    // The single check of a channel for PRINT #, INPUT #, LINE INPUT #, SEEK and
    // the functions: nullptr after the message when it is not usable.
    FileChannel* for_io(Reporter& reporter, int64_t channel, bool wants_reading,
                        bool wants_writing);

    // 1-based script positions (records on a "random" channel).
    static int64_t script_position(const FileChannel& file);
    // SEEK: false after the message when the position is below 1 or unusable.
    static bool seek(Reporter& reporter, FileChannel& file, int64_t position);

    bool any_open() const;

private:
    std::array<std::unique_ptr<FileChannel>, kMaxChannels> channels_{};
};

// Writes out a channel's pending bytes before it goes; false after the message
// "Cannot write to file: " when some of its output never reached the file.
bool flush_channel(Reporter& reporter, FileChannel& file);

}  // namespace mirvel
