// The real platform bundle and its shutdown.
#include "platform/platform.h"

#include <unistd.h>

#include "platform/fatal_signals.h"
#include "platform/terminal_mode.h"

namespace mirvel {

Platform make_system_platform() {
    // Exit hooks and fatal-signal handlers are installed before any console or keyboard exists.
    terminal_mode::install_exit_hooks();
    fatal_signals::install();
    Platform platform;
    // The console must be made first: the keyboard keeps a reference to it and flushes it before
    // each read.
    platform.console = make_stdout_console();
    platform.keyboard = make_stdin_keyboard(*platform.console);
    platform.clock = make_system_clock();
    platform.process = make_system_process();
    return platform;
}

int standard_error_fd() {
    return STDERR_FILENO;
}

bool standard_error_is_terminal() {
    return isatty(STDERR_FILENO) != 0;
}

void platform_shutdown() {
    terminal_mode::shutdown();
}

}  // namespace mirvel
