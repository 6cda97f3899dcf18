// make_stdin_keyboard: a terminal keyboard or a pipe one, by what stdin is.
#include "platform/keyboard.h"

#include <unistd.h>

#include "platform/pipe_keyboard.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_mode.h"

namespace mirvel {

std::unique_ptr<Keyboard> make_stdin_keyboard(Console& console) {
    terminal_mode::install_exit_hooks();
    if (isatty(STDIN_FILENO)) return std::make_unique<TerminalKeyboard>(console, STDIN_FILENO);
    return std::make_unique<PipeKeyboard>(console, STDIN_FILENO);
}

}  // namespace mirvel
