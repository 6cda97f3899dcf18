// CursorTracker: column and row bookkeeping for every console.
#include "platform/cursor_tracker.h"

#include <algorithm>

namespace mirvel {

void CursorTracker::next_row(int height) {
    column_ = 1;
    if (row_ < height) ++row_;
}

void CursorTracker::step(int width, int height) {
    if (column_ >= width) {
        next_row(height);
    } else {
        ++column_;
    }
}

void CursorTracker::advance(std::string_view text, int width, int height) {
    for (char ch : text) {
        auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7f) {
            continuations_ = 0;
            step(width, height);
            continue;
        }
        if (byte >= 0x80) {
            if (byte < 0xc0 && continuations_ > 0) {
                --continuations_;  // inside a character already counted
                continue;
            }
            // Lead bytes C2..F4 start a sequence; anything else stands for itself.
            continuations_ = byte >= 0xc2 && byte <= 0xdf   ? 1
                             : byte >= 0xe0 && byte <= 0xef ? 2
                             : byte >= 0xf0 && byte <= 0xf4 ? 3
                                                            : 0;
            step(width, height);
            continue;
        }
        continuations_ = 0;
        switch (byte) {
            case '\n':
                next_row(height);
                break;
            case '\r':
                column_ = 1;
                break;
            case '\t':
                // A tab never wraps: it stops in the last column.
                column_ = std::min(width, ((column_ - 1) / kTabWidth + 1) * kTabWidth + 1);
                break;
            case '\b':
                column_ = std::max(1, column_ - 1);
                break;
            default:
                break;  // other control characters (the bell) take no room
        }
    }
}

void CursorTracker::clamp(int width, int height) {
    column_ = std::clamp(column_, 1, std::max(1, width));
    row_ = std::clamp(row_, 1, std::max(1, height));
}

}  // namespace mirvel
