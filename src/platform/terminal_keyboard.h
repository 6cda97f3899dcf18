// TerminalKeyboard: keys and edited lines from a terminal in raw mode.
//
// Raw mode is entered at the first keyboard use and kept until shutdown, so keys
// pressed between two polls are neither echoed nor held back until Enter.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace mirvel {

class TerminalKeyboard : public Keyboard {
public:
    // How long the rest of an escape sequence may take to arrive before a lone ESC
    // counts as the Esc key. Terminals send a sequence in one write, so this only
    // matters over slow links.
    static constexpr int kEscapeWaitMs = 40;

    // Reads the terminal on `fd` (not owned); echoes to and flushes `console`.
    TerminalKeyboard(Console& console, int fd) : console_(console), fd_(fd) {}

    std::string poll() override;
    void wait_key() override;
    void drain() override;
    std::optional<std::string> read_line(bool end_line) override;
    bool is_terminal() const override { return true; }
    void suppress_echo() override { prepare(); }

private:
    // Waits up to `timeout_ms` (-1: no limit) for input and appends what is there
    // to pending_. False when nothing came (timeout, hang-up or end of input).
    bool fill(int timeout_ms);
    // The next key from pending_ (reading more when `block`); nullopt when none
    // is waiting, or at the end of input.
    std::optional<std::string> next_key(bool block);
    void prepare();

    Console& console_;
    int fd_;
    // Bytes read but not yet handed out as keys; wait_key leaves keys here.
    std::string pending_;
    bool at_end_ = false;
    // Lines entered so far in this run, for the Up key.
    std::vector<std::string> history_;
};

}  // namespace mirvel
