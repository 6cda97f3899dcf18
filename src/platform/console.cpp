// make_stdout_console: a terminal console or a plain one, by what stdout is.
#include "platform/console.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/plain_console.h"
#include "platform/terminal_console.h"
#include "platform/terminal_mode.h"

namespace mirvel {

namespace {

// The conventions for "no colours, please": NO_COLOR set to anything non-empty,
// or a terminal that declares itself dumb.
bool colour_wanted() {
    const char* no_colour = std::getenv("NO_COLOR");
    if (no_colour != nullptr && no_colour[0] != '\0') return false;
    const char* term = std::getenv("TERM");
    return term == nullptr || std::string_view(term) != "dumb";
}

}  // namespace

std::unique_ptr<Console> make_stdout_console() {
    terminal_mode::install_exit_hooks();
    if (isatty(STDOUT_FILENO)) {
        auto console = std::make_unique<TerminalConsole>(STDOUT_FILENO, colour_wanted());
        terminal_mode::register_stdout(console->output());
        return console;
    }
    auto console = std::make_unique<PlainConsole>(STDOUT_FILENO);
    terminal_mode::register_stdout(console->output());
    return console;
}

}  // namespace mirvel
