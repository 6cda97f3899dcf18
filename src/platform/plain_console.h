// PlainConsole: the console when stdout is a file or a pipe. No escape sequences:
// colours, cursor moves and clearing write nothing, the width is 80, and the column
// is still tracked because TAB and print zones depend on it.
#pragma once

#include <string_view>

#include "platform/console.h"
#include "platform/cursor_tracker.h"
#include "platform/output_buffer.h"

namespace mirvel {

// The screen a plain stream stands for: the classic 80 by 25 text screen.
inline constexpr int kPlainWidth = 80;
inline constexpr int kPlainHeight = 25;

class PlainConsole : public Console {
  public:
    explicit PlainConsole(int fd) : out_(fd) {}
    ~PlainConsole() override;

    void set_foreground(int) override {}
    void set_background(int) override {}
    void write(std::string_view text) override {
        out_.append(text);
        cursor_.advance(text, kPlainWidth, kPlainHeight);
    }
    void line_end() override { write("\n"); }
    void write_tab() override { write("\t"); }
    void locate(int, int) override {}
    int cursor_column() override { return cursor_.column(); }
    int cursor_row() override { return cursor_.row(); }
    int width() override { return kPlainWidth; }
    void clear_screen() override {}
    // The bell is a character, not an escape sequence: it is written like any other.
    void bell() override { out_.append("\a"); }
    void flush() override { out_.flush(); }
    bool is_terminal() const override { return false; }

    OutputBuffer& output() { return out_; }

  private:
    OutputBuffer out_;
    CursorTracker cursor_;
};

}  // namespace mirvel
