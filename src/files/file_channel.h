// FileChannel: one open file channel with its own read and write buffer.
//
// Writes collect in the buffer and reach the file when it is full, when the
// channel reads, seeks or asks for the length, and when it is closed: a PRINT #
// costs no system call of its own. Reads fill the same buffer in large blocks.
// Positions here are 0-based byte offsets; the 1-based and record-based units
// of the script are the channel table's business.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace mirvel {

enum class ChannelMode : uint8_t { Input, Output, Append, Binary, Random };

class FileChannel {
public:
    // One system read or write moves at most this much.
    static constexpr size_t kBufferSize = 64 * 1024;

    FileChannel(std::unique_ptr<PlatformFile> file, ChannelMode mode, std::string name);
    // Writes out what is pending; a failure at this point has nowhere to go.
    ~FileChannel();
    FileChannel(const FileChannel&) = delete;
    FileChannel& operator=(const FileChannel&) = delete;

    ChannelMode mode() const { return mode_; }
    const std::string& name() const { return name_; }

    // ---- writing ----
    // Buffered; keeps the column. False once a write to the file has failed.
    bool write(std::string_view bytes);
    bool write_spaces(int64_t count);
    // CR LF, and the column back to 0.
    bool line_end() { return write("\r\n"); }
    // Characters written since the last line end.
    int64_t column() const { return column_; }
    // Writes out what is pending; false when the file did not take all of it.
    bool flush();
    // Whether some write, now or earlier, did not reach the file.
    bool write_failed() const { return write_failed_; }

    // ---- reading ----
    // The next byte without taking it, or -1 at the end of the file.
    int peek() {
        if (pos_ < len_ && !dirty_) return static_cast<unsigned char>(buffer_[pos_]);
        return refill() ? static_cast<unsigned char>(buffer_[pos_]) : -1;
    }
    // Takes the byte peek() saw; only after a peek() that was not -1.
    void skip() { ++pos_; }
    // The rest of the line, without its end (LF, CR LF or a lone CR). Empty at
    // the end of the file.
    std::string read_line();
    bool at_end() { return peek() < 0; }

    // ---- position and length ----
    int64_t position() const { return start_ + static_cast<int64_t>(pos_); }
    bool set_position(int64_t offset);
    int64_t length();

private:
    // Makes bytes available to read at the position; false at the end.
    bool refill();

    std::unique_ptr<PlatformFile> file_;
    ChannelMode mode_;
    std::string name_;
    std::unique_ptr<char[]> buffer_;
    // The buffer holds the file's bytes from offset start_. Reading: bytes
    // [pos_, len_) are unread and the file's own offset is start_ + len_.
    // Writing (dirty_): bytes [0, len_) wait to be written at start_, and pos_
    // equals len_.
    int64_t start_ = 0;
    size_t pos_ = 0;
    size_t len_ = 0;
    bool dirty_ = false;
    bool write_failed_ = false;
    int64_t column_ = 0;
};

}  // namespace mirvel
