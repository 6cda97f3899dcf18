// LineEditor: text, cursor and history of one edited input line.
#include "platform/line_editor.h"

#include "platform/key_decoder.h"

namespace mirvel {
namespace {

constexpr char kCtrlA = '\x01';
constexpr char kCtrlE = '\x05';
constexpr char kCtrlK = '\x0b';
constexpr char kCtrlU = '\x15';
constexpr char kCtrlW = '\x17';
constexpr char kEscape = '\x1b';

bool is_extended(std::string_view key, ScanCode code) {
    return key.size() == 2 && key[0] == '\0' &&
           static_cast<unsigned char>(key[1]) == static_cast<unsigned char>(code);
}

std::string csi(size_t count, char final) {
    if (count == 0) return {};
    return "\x1b[" + std::to_string(count) + final;
}

}  // namespace

std::string LineEditor::text() const {
    std::string out;
    for (const std::string& c : chars_) out += c;
    return out;
}

void LineEditor::set_text(std::string_view text) {
    chars_.clear();
    for (size_t i = 0; i < text.size();) {
        size_t end = i + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) ++end;
        chars_.emplace_back(text.substr(i, end - i));
        i = end;
    }
    cursor_ = chars_.size();
}

std::string LineEditor::move_cursor(size_t from, size_t to) const {
    return from > to ? csi(from - to, 'D') : csi(to - from, 'C');
}

std::string LineEditor::redraw_from(size_t from, size_t old_cursor) const {
    std::string out = move_cursor(old_cursor, from);
    for (size_t i = from; i < chars_.size(); ++i) out += chars_[i];
    out += "\x1b[K";
    out += move_cursor(chars_.size(), cursor_);
    return out;
}

std::string LineEditor::erase_from_screen() const {
    return move_cursor(cursor_, 0) + "\x1b[K";
}

std::string LineEditor::apply(std::string_view key) {
    const size_t old = cursor_;
    if (key.empty()) return {};
    if (is_extended(key, ScanCode::Left)) {
        if (cursor_ > 0) --cursor_;
        return move_cursor(old, cursor_);
    }
    if (is_extended(key, ScanCode::Right)) {
        if (cursor_ < chars_.size()) ++cursor_;
        return move_cursor(old, cursor_);
    }
    if (is_extended(key, ScanCode::Home) || key == std::string_view(&kCtrlA, 1)) {
        cursor_ = 0;
        return move_cursor(old, cursor_);
    }
    if (is_extended(key, ScanCode::End) || key == std::string_view(&kCtrlE, 1)) {
        cursor_ = chars_.size();
        return move_cursor(old, cursor_);
    }
    if (is_extended(key, ScanCode::Up) || is_extended(key, ScanCode::Down)) {
        const bool up = is_extended(key, ScanCode::Up);
        if (up ? browse_ == 0 : browse_ >= history_.size()) return {};
        if (browse_ == history_.size()) draft_ = text();
        browse_ = up ? browse_ - 1 : browse_ + 1;
        set_text(browse_ == history_.size() ? draft_ : history_[browse_]);
        return redraw_from(0, old);
    }
    if (key == "\b") {
        if (cursor_ == 0) return {};
        chars_.erase(chars_.begin() + static_cast<std::ptrdiff_t>(--cursor_));
        return redraw_from(cursor_, old);
    }
    if (is_extended(key, ScanCode::Delete)) {
        if (cursor_ == chars_.size()) return {};
        chars_.erase(chars_.begin() + static_cast<std::ptrdiff_t>(cursor_));
        return redraw_from(cursor_, old);
    }
    if (key.size() == 1 && key[0] == kCtrlK) {
        chars_.resize(cursor_);
        return redraw_from(cursor_, old);
    }
    if (key.size() == 1 && key[0] == kCtrlU) {
        chars_.erase(chars_.begin(), chars_.begin() + static_cast<std::ptrdiff_t>(cursor_));
        cursor_ = 0;
        return redraw_from(0, old);
    }
    if (key.size() == 1 && key[0] == kCtrlW) {
        size_t start = cursor_;
        while (start > 0 && chars_[start - 1] == " ") --start;
        while (start > 0 && chars_[start - 1] != " ") --start;
        chars_.erase(chars_.begin() + static_cast<std::ptrdiff_t>(start),
                     chars_.begin() + static_cast<std::ptrdiff_t>(cursor_));
        cursor_ = start;
        return redraw_from(start, old);
    }
    if (key.size() == 1 && key[0] == kEscape) {
        chars_.clear();
        cursor_ = 0;
        return redraw_from(0, old);
    }
    // Other control keys and extended keys do not edit the line.
    if (key[0] == '\0' || static_cast<unsigned char>(key[0]) < 0x20) return {};
    chars_.insert(chars_.begin() + static_cast<std::ptrdiff_t>(cursor_), std::string(key));
    ++cursor_;
    return redraw_from(old, old);
}

}  // namespace mirvel
