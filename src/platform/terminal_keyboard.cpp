// TerminalKeyboard: raw-mode key reading, escape decoding and the line editor.
#include "platform/terminal_keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/console.h"
#include "platform/interrupt.h"
#include "platform/key_decoder.h"
#include "platform/line_editor.h"
#include "platform/terminal_mode.h"

namespace mirvel {
namespace {

constexpr size_t kReadChunk = 256;

}  // namespace

void TerminalKeyboard::prepare() {
    console_.flush();
    terminal_mode::enter_raw_mode(fd_);
}

bool TerminalKeyboard::fill(int timeout_ms) {
    if (at_end_) return false;
    pollfd waiting{fd_, POLLIN, 0};
    int ready = ::poll(&waiting, 1, timeout_ms);
    if (ready < 0) return false;  // interrupted (a resize, a resume): callers retry
    if (ready == 0) return false;
    if ((waiting.revents & POLLIN) == 0) {
        at_end_ = true;  // hung up
        return false;
    }
    std::array<char, kReadChunk> chunk;
    ssize_t count = ::read(fd_, chunk.data(), chunk.size());
    if (count > 0) {
        pending_.append(chunk.data(), static_cast<size_t>(count));
        return true;
    }
    if (count == 0 || (errno != EINTR && errno != EAGAIN)) at_end_ = true;
    return false;
}

std::optional<std::string> TerminalKeyboard::next_key(bool block) {
    for (;;) {
        if (pending_.empty()) {
            if (!fill(block ? -1 : 0) && (at_end_ || !block || interrupt::pending_signal() != 0)) {
                return std::nullopt;
            }
            continue;
        }
        DecodedKey decoded = decode_key(pending_, false);
        if (decoded.consumed == 0) {
            // Part of a sequence so far: give the rest a moment, then decide.
            while (decoded.consumed == 0 && fill(kEscapeWaitMs)) {
                decoded = decode_key(pending_, false);
            }
            if (decoded.consumed == 0) decoded = decode_key(pending_, true);
        }
        pending_.erase(0, decoded.consumed);
        if (!decoded.key.empty()) return decoded.key;
    }
}

std::string TerminalKeyboard::poll() {
    prepare();
    return next_key(false).value_or(std::string());
}

void TerminalKeyboard::wait_key() {
    prepare();
    while (pending_.empty() && !at_end_ && interrupt::pending_signal() == 0) fill(-1);
}

void TerminalKeyboard::drain() {
    prepare();
    tcflush(fd_, TCIFLUSH);
    while (fill(0)) {
    }
    pending_.clear();
}

std::optional<std::string> TerminalKeyboard::read_line(bool end_line) {
    LineEditor editor(history_);
    bool ended = false;
    for (;;) {
        prepare();
        std::optional<std::string> key = next_key(true);
        if (!key) {
            // The terminal went away, or Ctrl+C: the half-typed line is no answer.
            if (interrupt::pending_signal() != 0) return std::nullopt;
            ended = true;
            break;
        }
        if (*key == "\r") break;
        // Edits move the terminal's cursor behind the console's back; the final
        // line is written through it once editing is over.
        console_.write_untracked(editor.apply(*key));
    }
    std::string line = editor.text();
    if (ended && line.empty()) return std::nullopt;  // the terminal went away
    console_.write_untracked(editor.erase_from_screen());
    console_.write(line);
    if (!line.empty()) {
        if (history_.size() == LineEditor::kMaxHistory) history_.erase(history_.begin());
        history_.push_back(line);
    }
    if (end_line) console_.line_end();
    console_.flush();
    return line;
}

}  // namespace mirvel
