// TerminalConsole: ANSI escape sequences over a buffered file descriptor.
#include "platform/terminal_console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <charconv>

#include "platform/terminal_mode.h"

namespace mirvel {
namespace {

// ANSI colour index of each of the first eight palette colours; the palette puts
// blue before red where ANSI puts red first. Palette 6 (brown) is ANSI's dark
// yellow; 8 to 15 are the bright versions of 0 to 7.
constexpr std::array<int, 8> kAnsiIndex = {
    0,  // black
    4,  // blue
    2,  // green
    6,  // cyan
    1,  // red
    5,  // magenta
    3,  // brown
    7,  // white
};
constexpr int kSgrForeground = 30;
constexpr int kSgrBrightForeground = 90;
constexpr int kSgrBackground = 40;
constexpr int kSgrBrightBackground = 100;

// Restores the terminal's own colours when output ends.
constexpr const char* kResetAttributes = "\x1b[0m";

int sgr_code(int colour, int base, int bright_base) {
    int palette = colour & 15;
    return (palette < 8 ? base : bright_base) + kAnsiIndex[static_cast<size_t>(palette & 7)];
}

}  // namespace

int sgr_foreground(int colour) {
    return sgr_code(colour, kSgrForeground, kSgrBrightForeground);
}
int sgr_background(int colour) {
    return sgr_code(colour, kSgrBackground, kSgrBrightBackground);
}

TerminalConsole::TerminalConsole(int fd, bool colour) : out_(fd), colour_(colour) {
    refresh_size();
}

TerminalConsole::~TerminalConsole() {
    terminal_mode::unregister_stdout(out_);
}

void TerminalConsole::refresh_size() {
    winsize size{};
    if (ioctl(out_.fd(), TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        width_ = size.ws_col;
        height_ = size.ws_row;
    }
    cursor_.clamp(width_, height_);
}

void TerminalConsole::emit_sgr(int code) {
    if (!colour_) return;
    std::array<char, 16> text{'\x1b', '['};
    char* end = std::to_chars(text.data() + 2, text.data() + text.size() - 1, code).ptr;
    *end++ = 'm';
    out_.append(std::string_view(text.data(), static_cast<size_t>(end - text.data())));
    out_.set_closing_sequence(kResetAttributes);
}

void TerminalConsole::set_foreground(int colour) {
    int code = sgr_foreground(colour);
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

void TerminalConsole::write(std::string_view text) {
    out_.append(text);
    cursor_.advance(text, width_, height_);
    // A person is watching: each finished line shows at once.
    if (text.find('\n') != std::string_view::npos) out_.flush();
}

void TerminalConsole::locate(int row, int column) {
    row = row < 1 ? 1 : row;
    column = column < 1 ? 1 : column;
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
    out_.append("\x1b[2J\x1b[H");
    cursor_.move_to(1, 1);
}

void TerminalConsole::flush() {
    out_.flush();
    refresh_size();
}

}  // namespace mirvel
