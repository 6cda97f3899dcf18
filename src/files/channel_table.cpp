// ChannelTable: opening, closing and checking the script's file channels.
#include "files/channel_table.h"

#include <limits>
#include <optional>
#include <utility>

#include "runtime/text.h"
#include "runtime/value.h"

namespace mirvel {
namespace {

// One row of the OPEN mode table: the word the script writes, the channel's mode, and the access
// the platform file is opened with.
struct ModeEntry {
    std::string_view word;
    ChannelMode mode;
    FileAccess access;
};

// Binary and random both open for update (reading and writing); they differ only in how
// script_position and seek count positions.
constexpr std::array<ModeEntry, 5> kModes = {{
    {"input", ChannelMode::Input, FileAccess::Read},
    {"output", ChannelMode::Output, FileAccess::Write},
    {"append", ChannelMode::Append, FileAccess::Append},
    {"binary", ChannelMode::Binary, FileAccess::Update},
    {"random", ChannelMode::Random, FileAccess::Update},
}};

// The word is trimmed and lowercased before the search, so " Binary " matches "binary"; an unknown
// word gives no entry.
std::optional<ModeEntry> mode_of(std::string_view word) {
    const std::string key = lower_ascii(std::string(trim_spaces(word)));
    for (const ModeEntry& entry : kModes) {
        if (entry.word == key) return entry;
    }
    return std::nullopt;
}

bool in_range(int64_t channel) {
    return channel >= 1 && channel <= ChannelTable::kMaxChannels;
}

// Channel #1 is array index 0; valid only after in_range has passed.
size_t slot(int64_t channel) {
    return static_cast<size_t>(channel - 1);
}

// Input, binary and random channels can be read; output and append cannot.
bool reads(ChannelMode mode) {
    return mode != ChannelMode::Output && mode != ChannelMode::Append;
}

}  // namespace

bool flush_channel(Reporter& reporter, FileChannel& file) {
    if (file.flush()) return true;
    reporter.report("Cannot write to file: " + file.name());
    return false;
}

bool ChannelTable::open(Reporter& reporter, int64_t channel, const std::string& file_name,
                        std::string_view mode_word) {
    // The checks run in this order so that a bad number never indexes the array, and an already
    // open channel is reported before any file is touched.
    if (!in_range(channel)) {
        reporter.report("Invalid file channel (#1..#" + signed_int_text(kMaxChannels) +
                        "): " + signed_int_text(channel));
        return false;
    }
    if (channels_[slot(channel)]) {
        reporter.report("File channel already open: #" + signed_int_text(channel));
        return false;
    }
    const std::optional<ModeEntry> mode = mode_of(mode_word);
    if (!mode) {
        reporter.report("Invalid file open mode: " + std::string(mode_word));
        return false;
    }
    bool out_of_slots = false;
    // The platform tells a refusal for lack of file slots apart from other failures, and that case
    // gets its own message.
    std::unique_ptr<PlatformFile> file = PlatformFile::open(file_name, mode->access, &out_of_slots);
    if (!file) {
        reporter.report(out_of_slots ? "Too many open files (no free channel)"
                                     : "Cannot open file: " + file_name);
        return false;
    }
    channels_[slot(channel)] =
        std::make_unique<FileChannel>(std::move(file), mode->mode, file_name);
    return true;
}

void ChannelTable::close(Reporter& reporter, int64_t channel) {
    if (!in_range(channel)) {
        reporter.report("Invalid file channel in CLOSE: #" + signed_int_text(channel));
        return;
    }
    std::unique_ptr<FileChannel>& entry = channels_[slot(channel)];
    // A free channel in range is closed without a message.
    if (!entry) return;
    // Flushing before the reset lets a failed write be reported with the file's name; the
    // destructor's own flush then finds nothing pending.
    flush_channel(reporter, *entry);
    entry.reset();
}

void ChannelTable::close_all(Reporter& reporter) {
    // A channel whose flush fails is still closed, and the loop goes on to the others.
    for (std::unique_ptr<FileChannel>& entry : channels_) {
        if (!entry) continue;
        flush_channel(reporter, *entry);
        entry.reset();
    }
}

void ChannelTable::close_all_silently() {
    // The FileChannel destructors still flush, but no failure is reported.
    for (std::unique_ptr<FileChannel>& entry : channels_) entry.reset();
}

int64_t ChannelTable::lowest_free(Reporter& reporter) const {
    for (int64_t channel = 1; channel <= kMaxChannels; ++channel) {
        if (!channels_[slot(channel)]) return channel;
    }
    reporter.report("Too many open files (no free channel)");
    // 0 lies outside 1..32, so a later use of it as a channel is refused by in_range.
    return 0;
}

bool ChannelTable::any_open() const {
    for (const std::unique_ptr<FileChannel>& entry : channels_) {
        if (entry) return true;
    }
    return false;
}

FileChannel* ChannelTable::for_io(Reporter& reporter, int64_t channel, bool wants_reading,
                                  bool wants_writing) {
    if (!in_range(channel)) {
        reporter.report("Bad file number: #" + signed_int_text(channel));
        return nullptr;
    }
    FileChannel* file = channels_[slot(channel)].get();
    if (file == nullptr) {
        reporter.report("File channel not open: #" + signed_int_text(channel));
        return nullptr;
    }
    if (wants_reading && !reads(file->mode())) {
        reporter.report("Bad file mode for input on channel #" + signed_int_text(channel));
        return nullptr;
    }
    // Only an input channel refuses writing; binary and random channels pass both checks.
    if (wants_writing && file->mode() == ChannelMode::Input) {
        reporter.report("Bad file mode for output on channel #" + signed_int_text(channel));
        return nullptr;
    }
    return file;
}

int64_t ChannelTable::script_position(const FileChannel& file) {
    // On a random channel, byte offset 256 gives record 256 / 128 + 1 = 3; on other channels,
    // offset 256 gives position 257.
    if (file.mode() == ChannelMode::Random) return file.position() / kRecordBytes + 1;
    return file.position() + 1;
}

bool ChannelTable::seek(Reporter& reporter, FileChannel& file, int64_t position) {
    const int64_t unit = file.mode() == ChannelMode::Random ? kRecordBytes : 1;
    // A record number so large that its byte offset does not fit is no position.
    const bool fits = position >= 1 && position - 1 <= std::numeric_limits<int64_t>::max() / unit;
    // Position 3 on a random channel seeks to byte (3 - 1) * 128 = 256; a failed platform seek
    // gets the same message as a position below 1.
    if (!fits || !file.set_position((position - 1) * unit)) {
        reporter.report("Illegal file position in SEEK (must be >= 1): " +
                        signed_int_text(position));
        return false;
    }
    return true;
}

}  // namespace mirvel
