// Keyboard: key polling and line input, from a terminal in raw mode or from a pipe.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace mirvel {

class Console;

class Keyboard {
public:
    virtual ~Keyboard() = default;

    // Never blocks: "" when no key waits; one character for an ordinary key; two
    // characters (code 0, then the scan code) for arrows, Home, End, PgUp, PgDn,
    // Del and Ins. A pipe never has a key waiting.
    virtual std::string poll() = 0;
    // Returns when a key is waiting, without consuming it; at once on a pipe.
    virtual void wait_key() = 0;
    // Discards every waiting key.
    virtual void drain() = 0;
    // One edited line with echo (Backspace works); the line end is written after
    // Enter only when `end_line` is set. On a pipe: one line of stdin, echoed as if
    // typed. nullopt at the end of the input (a pipe that has run dry).
    virtual std::optional<std::string> read_line(bool end_line) = 0;
    virtual bool is_terminal() const = 0;
    // From now on keys typed are not echoed by the terminal (they are read by
    // the program or discarded); restored on every way out. Nothing on a pipe.
    virtual void suppress_echo() {}
};

// Reads stdin; echoes through `console`, which it flushes before every read.
std::unique_ptr<Keyboard> make_stdin_keyboard(Console& console);

}  // namespace mirvel
