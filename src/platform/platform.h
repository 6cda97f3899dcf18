// Everything the interpreter needs from the operating system, in one bundle.
#pragma once

#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/system.h"

namespace mirvel {

struct Platform {
    std::unique_ptr<Console> console;
    std::unique_ptr<Keyboard> keyboard;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Process> process;
    Random random;
};

// The real terminal, keyboard, clock and processes.
Platform make_system_platform();

// Standard error, where --trace writes.
int standard_error_fd();
bool standard_error_is_terminal();

// Restores the terminal's mode and flushes pending output. Safe to call more than
// once; installed for normal exit, SYSTEM, fatal errors and Ctrl+C.
void platform_shutdown();

}  // namespace mirvel
