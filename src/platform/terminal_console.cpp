// TerminalConsole: ANSI escape sequences over a buffered file descriptor.
#include "platform/terminal_console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <charconv>

#include "platform/ansi_colours.h"
#include "platform/terminal_mode.h"

namespace mirvel {

TerminalConsole::TerminalConsole(int fd, bool colour) : out_(fd), colour_(colour) {
    refresh_size();
}

TerminalConsole::~TerminalConsole() {
    terminal_mode::unregister_stdout(out_);
}

// Keeps the previous size when the ioctl fails or reports a zero dimension, then passes the
// current size to the cursor tracker's clamp.
void TerminalConsole::refresh_size() {
    winsize size{};
    if (ioctl(out_.fd(), TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        width_ = size.ws_col;
        height_ = size.ws_row;
    }
    cursor_.clamp(width_, height_);
}

// Writes ESC [ code m; for example, 31 gives \x1b[31m. to_chars stops one byte short of the array
// so 'm' always fits, and any colour sent registers the reset sequence for exit.
void TerminalConsole::emit_sgr(int code) {
    if (!colour_) return;
    std::array<char, 16> text{'\x1b', '['};
    char* end = std::to_chars(text.data() + 2, text.data() + text.size() - 1, code).ptr;
    *end++ = 'm';
    out_.append(std::string_view(text.data(), static_cast<size_t>(end - text.data())));
    out_.set_closing_sequence(kAnsiResetAttributes);
}

void TerminalConsole::set_foreground(int colour) {
    int code = sgr_foreground(colour);
    // Compares SGR codes, not colour numbers, so asking again for the code already shown writes
    // nothing.
    if (code == foreground_) return;
    foreground_ = code;
    emit_sgr(code);
}

void TerminalConsole::set_background(int colour) {
    int code = sgr_background(colour);
    if (code == background_) return;
    background_ = code;
    emit_sgr(code);
}

// Flushes only when the text holds a line end; text without one waits in the buffer for a later
// flush.
void TerminalConsole::write(std::string_view text) {
    out_.append(text);
    cursor_.advance(text, width_, height_);
    // A person is watching: each finished line shows at once.
    if (text.find('\n') != std::string_view::npos) out_.flush();
}

void TerminalConsole::locate(int row, int column) {
    row = row < 1 ? 1 : row;
    column = column < 1 ? 1 : column;
    // For example, locate(0, 200) on an 80-column screen becomes row 1, column 200, which is off
    // the screen, so nothing is written.
    if (row > height_ || column > width_) return;  // off the screen: stay put
    std::array<char, 32> text{'\x1b', '['};
    char* end = std::to_chars(text.data() + 2, text.data() + 16, row).ptr;
    *end++ = ';';
    end = std::to_chars(end, text.data() + 30, column).ptr;
    *end++ = 'H';
    out_.append(std::string_view(text.data(), static_cast<size_t>(end - text.data())));
    cursor_.move_to(row, column);
}

void TerminalConsole::clear_screen() {
    out_.append(kAnsiClearScreen);
    cursor_.move_to(1, 1);
}

void TerminalConsole::flush() {
    out_.flush();
    // Each flush rereads the window size, so width() follows a resize.
    refresh_size();
}

}  // namespace mirvel
