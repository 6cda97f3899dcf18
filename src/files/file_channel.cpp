// FileChannel: buffered reading and writing on one open file.
#include "files/file_channel.h"

#include <algorithm>
#include <cstring>

namespace mirvel {
namespace {

// Spaces are copied into the buffer from this block.
constexpr std::string_view kSpaces =
    "                                                                ";

// UTF-8 continuation bytes do not start a character of their own.
int64_t character_count(std::string_view bytes) {
    int64_t count = 0;
    for (char c : bytes) count += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    return count;
}

}  // namespace

FileChannel::FileChannel(std::unique_ptr<PlatformFile> file, ChannelMode mode, std::string name)
    : file_(std::move(file)),
      mode_(mode),
      name_(std::move(name)),
      buffer_(std::make_unique<char[]>(kBufferSize)) {
    start_ = file_->offset();
}

FileChannel::~FileChannel() {
    flush();
}

bool FileChannel::write(std::string_view bytes) {
    // The column counts from the last line end written, wherever it came from.
    const size_t last_end = bytes.find_last_of("\r\n");
    if (last_end == std::string_view::npos) {
        column_ += character_count(bytes);
    } else {
        column_ = character_count(bytes.substr(last_end + 1));
    }
    if (!dirty_) {
        // Unread bytes ahead in the buffer: the file's own offset is past the
        // position, so move it back before writing there.
        if (pos_ < len_) file_->seek(position());
        start_ = position();
        pos_ = len_ = 0;
        dirty_ = true;
    }
    while (!bytes.empty()) {
        if (len_ == kBufferSize) {
            flush();
            dirty_ = true;
        }
        const size_t piece = std::min(bytes.size(), kBufferSize - len_);
        std::memcpy(buffer_.get() + len_, bytes.data(), piece);
        len_ += piece;
        bytes.remove_prefix(piece);
    }
    pos_ = len_;
    return !write_failed_;
}

bool FileChannel::write_spaces(int64_t count) {
    while (count > 0) {
        const size_t piece = static_cast<size_t>(std::min<int64_t>(count, kSpaces.size()));
        write(kSpaces.substr(0, piece));
        count -= static_cast<int64_t>(piece);
    }
    return !write_failed_;
}

bool FileChannel::flush() {
    if (!dirty_) return !write_failed_;
    if (len_ > 0 && !file_->write(buffer_.get(), len_)) write_failed_ = true;
    start_ += static_cast<int64_t>(len_);
    pos_ = len_ = 0;
    dirty_ = false;
    return !write_failed_;
}

bool FileChannel::refill() {
    if (dirty_) flush();
    if (pos_ < len_) return true;
    start_ += static_cast<int64_t>(len_);
    pos_ = 0;
    len_ = file_->read(buffer_.get(), kBufferSize);
    return len_ > 0;
}

std::string FileChannel::read_line() {
    std::string line;
    for (;;) {
        if (pos_ >= len_ || dirty_) {
            if (!refill()) return line;
        }
        const char* begin = buffer_.get() + pos_;
        const char* end = buffer_.get() + len_;
        const char* at = begin;
        while (at < end && *at != '\n' && *at != '\r') ++at;
        line.append(begin, at);
        pos_ = static_cast<size_t>(at - buffer_.get());
        if (at < end) {
            ++pos_;
            // CR LF is one line end, even when the LF starts the next block.
            if (*at == '\r' && peek() == '\n') skip();
            return line;
        }
    }
}

bool FileChannel::set_position(int64_t offset) {
    flush();
    if (!file_->seek(offset)) return false;
    start_ = offset;
    pos_ = len_ = 0;
    return true;
}

int64_t FileChannel::length() {
    flush();
    return file_->size();
}

}  // namespace mirvel
