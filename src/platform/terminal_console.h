// TerminalConsole: the console on a terminal, with ANSI escape sequences for
// colours, cursor moves and clearing.
#pragma once

#include <string_view>

#include "platform/ansi_colours.h"
#include "platform/console.h"
#include "platform/cursor_tracker.h"
#include "platform/output_buffer.h"

namespace mirvel {

class TerminalConsole : public Console {
public:
    // Used when the terminal does not report its size.
    static constexpr int kDefaultWidth = 80;
    static constexpr int kDefaultHeight = 25;

    // Without `colour` no colour escape codes are written (NO_COLOR, TERM=dumb).
    explicit TerminalConsole(int fd, bool colour = true);
    ~TerminalConsole() override;

    void set_foreground(int colour) override;
    void set_background(int colour) override;
    void write(std::string_view text) override;
    void line_end() override { write("\n"); }
    void write_tab() override { write("\t"); }
    void locate(int row, int column) override;
    int cursor_column() override { return cursor_.column(); }
    int cursor_row() override { return cursor_.row(); }
    int width() override { return width_; }
    void clear_screen() override;
    void bell() override { out_.append("\a"); }
    void flush() override;
    bool is_terminal() const override { return true; }
    void write_untracked(std::string_view bytes) override { out_.append(bytes); }

    OutputBuffer& output() { return out_; }

private:
    void emit_sgr(int code);
    // Reads the window size; done at start and on each flush, not on every PRINT.
    void refresh_size();

    OutputBuffer out_;
    CursorTracker cursor_;
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    // The colours the terminal shows now; -1 until first set, so the first request
    // is always sent.
    int foreground_ = -1;
    int background_ = -1;
    bool colour_ = true;
};

}  // namespace mirvel
