// WebConsole: buffered output handed to JavaScript.
#include "web_console.h"

#include <emscripten.h>

#include "host.h"
#include "platform/ansi_colours.h"

namespace mirvel {

// Resets attributes only if a colour was set on a terminal, then hands over whatever is still
// pending.
WebConsole::~WebConsole() {
    if (terminal_ && foreground_ >= 0) append(kAnsiResetAttributes);
    flush();
}

// Flushes first when the new bytes would pass kBufferBytes; a single append larger than the buffer
// still goes in whole.
void WebConsole::append(std::string_view bytes) {
    if (pending_.size() + bytes.size() > kBufferBytes) flush();
    pending_.append(bytes);
}

void WebConsole::flush() {
    // The time is recorded even when nothing is pending, so write's live-output wait counts from
    // this call.
    last_flush_ms_ = emscripten_get_now();
    if (pending_.empty()) return;
    mirvel_host_write(pending_.data(), pending_.size());
    pending_.clear();
}

void WebConsole::emit_sgr(int code) {
    append(sgr_sequence(code));
}

void WebConsole::set_foreground(int colour) {
    if (!terminal_) return;
    int code = sgr_foreground(colour);
    // The escape is sent only when the code differs from what the terminal already shows.
    if (code == foreground_) return;
    foreground_ = code;
    emit_sgr(code);
}

void WebConsole::set_background(int colour) {
    if (!terminal_) return;
    int code = sgr_background(colour);
    if (code == background_) return;
    background_ = code;
    emit_sgr(code);
}

void WebConsole::write(std::string_view text) {
    append(text);
    // The tracker follows the text so cursor_row and cursor_column answer without asking the
    // terminal.
    cursor_.advance(text, kWidth, kHeight);
    if (terminal_ && emscripten_get_now() - last_flush_ms_ >= kLiveOutputMs) flush();
}

void WebConsole::line_end() {
    write("\n");
    if (terminal_) flush();
}

void WebConsole::locate(int row, int column) {
    if (!terminal_) return;
    row = row < 1 ? 1 : row;
    column = column < 1 ? 1 : column;
    // Values below 1 were raised to 1 first; locate(0, 90) becomes row 1, column 90, past width
    // 80, so nothing is sent.
    if (row > kHeight || column > kWidth) return;  // off the screen: stay put
    append(cursor_position_sequence(row, column));
    cursor_.move_to(row, column);
}

void WebConsole::clear_screen() {
    if (!terminal_) return;
    append(kAnsiClearScreen);
    cursor_.move_to(1, 1);
}

}  // namespace mirvel
