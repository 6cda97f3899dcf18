// PipeKeyboard: line input from a non-terminal stdin, echoed as if typed.
#include "platform/pipe_keyboard.h"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/console.h"
#include "platform/interrupt.h"

namespace mirvel {
namespace {

// Bytes read from the pipe at a time.
constexpr size_t kReadChunk = 4096;

}  // namespace

std::string PipeKeyboard::poll() {
    console_.flush();
    return {};
}

void PipeKeyboard::wait_key() {
    console_.flush();
}

void PipeKeyboard::drain() {
    console_.flush();
}

bool PipeKeyboard::fill() {
    if (at_end_) return false;
    std::array<char, kReadChunk> chunk;
    for (;;) {
        ssize_t count = ::read(fd_, chunk.data(), chunk.size());
        if (count > 0) {
            buffer_.append(chunk.data(), static_cast<size_t>(count));
            return true;
        }
        // Ctrl+C gives up the read; the input stays readable afterwards.
        if (count < 0 && errno == EINTR) {
            if (interrupt::pending_signal() != 0) return false;
            continue;
        }
        at_end_ = true;  // end of input, or an unreadable stdin
        return false;
    }
}

std::optional<std::string> PipeKeyboard::read_line(bool end_line) {
    console_.flush();
    size_t scanned = 0;
    size_t newline;
    while ((newline = buffer_.find('\n', scanned)) == std::string::npos) {
        scanned = buffer_.size();
        if (!fill()) break;
    }
    if (newline == std::string::npos && (buffer_.empty() || interrupt::pending_signal() != 0)) {
        return std::nullopt;
    }
    std::string line;
    if (newline == std::string::npos) {
        line.swap(buffer_);  // a last line without a line end
    } else {
        line = buffer_.substr(0, newline);
        buffer_.erase(0, newline + 1);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    console_.write(line);
    if (end_line) console_.line_end();
    return line;
}

}  // namespace mirvel
