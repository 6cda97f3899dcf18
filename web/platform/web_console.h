// WebConsole: the console of the browser playground and of the node test build.
//
// On the page it writes the same ANSI sequences as the terminal console (colours
// through the shared palette mapping) to an 80 by 25 terminal; for the node build
// it is a plain stream like the plain console: no escapes, width 80.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/cursor_tracker.h"

namespace mirvel {

class WebConsole : public Console {
public:
    // The page's terminal has this fixed size.
    static constexpr int kWidth = 80;
    static constexpr int kHeight = 25;
    // On the page every line is shown when it ends, and text without a line end
    // at the next write once it has waited this long, so a long computation shows
    // its progress. (Nothing runs while the program computes: the check is made
    // when it writes.)
    static constexpr double kLiveOutputMs = 50;
    // Pending output is handed over when it grows past this.
    static constexpr size_t kBufferBytes = 64 * 1024;

    explicit WebConsole(bool terminal) : terminal_(terminal) {}
    ~WebConsole() override;

    void set_foreground(int colour) override;
    void set_background(int colour) override;
    void write(std::string_view text) override;
    void line_end() override;
    void write_tab() override { write("\t"); }
    void locate(int row, int column) override;
    int cursor_column() override { return cursor_.column(); }
    int cursor_row() override { return cursor_.row(); }
    int width() override { return kWidth; }
    void clear_screen() override;
    void bell() override { append("\a"); }
    void flush() override;
    bool is_terminal() const override { return terminal_; }

private:
    void append(std::string_view bytes);
    void emit_sgr(int code);

    bool terminal_;
    std::string pending_;
    CursorTracker cursor_;
    double last_flush_ms_ = 0;
    // The colours the terminal shows now; -1 until first set.
    int foreground_ = -1;
    int background_ = -1;
};

}  // namespace mirvel
