// PipeKeyboard: the keyboard when stdin is a file or a pipe. Lines are read as
// typed input and echoed; there are never keys to poll, and nothing blocks once
// the input has run dry.
#pragma once

#include <optional>
#include <string>

#include "platform/keyboard.h"

namespace mirvel {

class PipeKeyboard : public Keyboard {
  public:
    // Reads `fd` (not owned); echoes to and flushes `console`.
    PipeKeyboard(Console& console, int fd) : console_(console), fd_(fd) {}

    std::string poll() override;
    void wait_key() override;
    void drain() override;
    std::optional<std::string> read_line(bool end_line) override;
    bool is_terminal() const override { return false; }

  private:
    // Reads more input into buffer_; false at the end of the input.
    bool fill();

    Console& console_;
    int fd_;
    std::string buffer_;
    bool at_end_ = false;
};

}  // namespace mirvel
