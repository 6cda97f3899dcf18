// Test doubles for the platform: a console that records what is written and a
// keyboard that replays a script of keys and lines. Used by unit tests only.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/cursor_tracker.h"
#include "platform/key_decoder.h"
#include "platform/keyboard.h"

namespace mirvel {

// Behaves like the plain console but appends to `output`. With `record_colours`
// set, colour changes, cursor moves and clearing leave markers in the text:
// "{fg 11}", "{bg 0}", "{locate 5,10}", "{cls}".
class RecordingConsole : public Console {
public:
    explicit RecordingConsole(bool record_colours = false, int width = 80)
        : record_colours_(record_colours), width_(width) {}

    std::string output;
    int flushes = 0;  // how often flush() was called

    void set_width(int width) { width_ = width; }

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
    void bell() override { output += '\a'; }
    void flush() override { ++flushes; }
    bool is_terminal() const override { return false; }
    void write_untracked(std::string_view bytes) override { output += bytes; }

private:
    bool record_colours_;
    int width_;
    CursorTracker cursor_;
};

// Replays keys for poll() and lines for read_line(), echoing lines like the pipe
// keyboard does. With no keys left, poll() is "" and wait_key() returns at once.
class ScriptedKeyboard : public Keyboard {
public:
    explicit ScriptedKeyboard(Console& console) : console_(console) {}

    // Each entry one key as poll() gives it: "a", "\r", extended_key(ScanCode::Up).
    std::deque<std::string> keys;
    std::deque<std::string> lines;  // nullopt from read_line once these run out

    std::string poll() override;
    void wait_key() override { console_.flush(); }
    void drain() override;
    std::optional<std::string> read_line(bool end_line) override;
    bool is_terminal() const override { return false; }

private:
    Console& console_;
};

}  // namespace mirvel
