// make_stdout_console: a terminal console or a plain one, by what stdout is.
#include "platform/console.h"

#include <unistd.h>

#include "platform/plain_console.h"
#include "platform/terminal_console.h"
#include "platform/terminal_mode.h"

namespace mirvel {

std::unique_ptr<Console> make_stdout_console() {
    terminal_mode::install_exit_hooks();
    if (isatty(STDOUT_FILENO)) {
        auto console = std::make_unique<TerminalConsole>(STDOUT_FILENO);
        terminal_mode::register_stdout(console->output());
        return console;
    }
    auto console = std::make_unique<PlainConsole>(STDOUT_FILENO);
    terminal_mode::register_stdout(console->output());
    return console;
}

}  // namespace mirvel
