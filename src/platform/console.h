// Console: coloured text output at a tracked cursor. The only screen-facing code.
//
// Output is buffered and flushed before every keyboard read, pause and external
// command, and at exit on every path, so nothing a script printed is ever lost.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace mirvel {

class Console {
public:
    virtual ~Console() = default;

    // Palette numbers 0 to 15: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
    // 6 brown, 7 white, 8 to 15 the bright ones in the same order.
    virtual void set_foreground(int colour) = 0;
    virtual void set_background(int colour) = 0;
    // Text at the cursor; a '\n' inside is a line end. The column is tracked.
    virtual void write(std::string_view text) = 0;
    virtual void line_end() = 0;
    virtual void write_tab() = 0;
    // 1-based row and column. Writes nothing when not on a terminal.
    virtual void locate(int row, int column) = 0;
    virtual int cursor_column() = 0;  // 1-based
    virtual int cursor_row() = 0;     // 1-based
    virtual int width() = 0;          // 80 when not on a terminal
    virtual void clear_screen() = 0;  // nothing when not on a terminal
    virtual void bell() = 0;
    virtual void flush() = 0;
    virtual bool is_terminal() const = 0;
    // Control sequences that move the terminal's cursor on their own (the line
    // editor's): written as they are, without moving the tracked cursor.
    virtual void write_untracked(std::string_view bytes) { write(bytes); }

    void write_line(std::string_view text) {
        write(text);
        line_end();
    }
};

// A terminal console when stdout is a terminal, else a plain one (no escapes).
std::unique_ptr<Console> make_stdout_console();

}  // namespace mirvel
