// WebKeyboard: key decoding over the host's byte stream, and the line editor.
#include "web_keyboard.h"

#include "host.h"
#include "platform/console.h"
#include "platform/key_decoder.h"

namespace mirvel {
namespace {

constexpr char kEscape = '\x1b';
constexpr char kKillLine = '\x15';  // Ctrl+U

bool is_extended(const std::string& key) {
    return key.size() == 2 && key[0] == '\0';
}

}  // namespace

bool WebKeyboard::fill(int timeout_ms) {
    if (at_end_) return false;
    int byte = mirvel_host_key(timeout_ms);
    if (byte == kHostEndOfInput) at_end_ = true;
    if (byte < 0) return false;
    pending_ += static_cast<char>(byte);
    return true;
}

std::optional<std::string> WebKeyboard::next_key(bool block) {
    for (;;) {
        if (pending_.empty()) {
            if (!fill(block ? -1 : 0) && (at_end_ || !block)) return std::nullopt;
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

std::string WebKeyboard::poll() {
    console_.flush();
    if (!terminal_) return {};
    return next_key(false).value_or(std::string());
}

void WebKeyboard::wait_key() {
    console_.flush();
    if (!terminal_) return;
    while (pending_.empty() && !at_end_) fill(-1);
}

void WebKeyboard::drain() {
    console_.flush();
    if (!terminal_) return;
    while (fill(0)) {
    }
    pending_.clear();
}

std::optional<std::string> WebKeyboard::read_line(bool end_line) {
    console_.flush();
    std::optional<std::string> line = terminal_ ? read_terminal_line() : read_plain_line();
    if (!line) return line;
    if (end_line) console_.line_end();
    if (terminal_) console_.flush();
    return line;
}

void WebKeyboard::erase_last(std::string& line) {
    // Drop UTF-8 continuation bytes with their lead byte: one character on screen.
    while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xc0) == 0x80) {
        line.pop_back();
    }
    if (!line.empty()) line.pop_back();
    console_.write("\b \b");
}

std::optional<std::string> WebKeyboard::read_terminal_line() {
    std::string line;
    for (;;) {
        console_.flush();
        std::optional<std::string> key = next_key(true);
        if (!key) {
            if (line.empty()) return std::nullopt;
            return line;
        }
        if (*key == "\r") return line;
        if (*key == "\b") {
            if (!line.empty()) erase_last(line);
            continue;
        }
        if (*key == std::string(1, kEscape) || *key == std::string(1, kKillLine)) {
            while (!line.empty()) erase_last(line);
            continue;
        }
        // Other control keys and the extended keys do not edit this simple line.
        if (is_extended(*key) || static_cast<unsigned char>((*key)[0]) < 0x20) continue;
        line += *key;
        console_.write(*key);
    }
}

// One line of input echoed as if typed, like a pipe: a last line without a line
// end still counts; nullopt once the input has run dry.
std::optional<std::string> WebKeyboard::read_plain_line() {
    std::string line;
    bool any = false;
    while (fill(-1)) {
        any = true;
        char c = pending_.back();
        pending_.pop_back();
        if (c == '\n') break;
        line += c;
    }
    if (!any) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    console_.write(line);
    return line;
}

}  // namespace mirvel
