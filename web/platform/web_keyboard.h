// WebKeyboard: keys from the page's terminal, or lines from standard input in
// the node build.
//
// On the page every key arrives as the bytes the terminal sends for it and is
// decoded like a real terminal's (arrows, Home, F1 ...); INPUT edits its line
// with Backspace, Esc and Ctrl+U. In the node build the keyboard behaves like a
// pipe: lines are read and echoed, no key is ever waiting.
#pragma once

#include <optional>
#include <string>

#include "platform/keyboard.h"

namespace mirvel {

class WebKeyboard : public Keyboard {
public:
    // How long the rest of an escape sequence may take to arrive before a lone ESC
    // counts as the Esc key.
    static constexpr int kEscapeWaitMs = 40;

    WebKeyboard(Console& console, bool terminal) : console_(console), terminal_(terminal) {}

    std::string poll() override;
    void wait_key() override;
    void drain() override;
    std::optional<std::string> read_line(bool end_line) override;
    bool is_terminal() const override { return terminal_; }

private:
    // Waits up to `timeout_ms` (-1: no limit) for a byte and appends it to pending_.
    bool fill(int timeout_ms);
    std::optional<std::string> next_key(bool block);
    std::optional<std::string> read_terminal_line();
    std::optional<std::string> read_plain_line();
    void erase_last(std::string& line);

    Console& console_;
    bool terminal_;
    // Bytes received but not yet handed out as keys; wait_key leaves keys here.
    std::string pending_;
    bool at_end_ = false;
};

}  // namespace mirvel
