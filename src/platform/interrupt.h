// Ctrl+C (SIGINT), SIGTERM and SIGHUP: the run is asked to end, never cut off.
//
// The handler only notes the signal. The run loop looks at the note between
// statements, and every wait (a pause, a keyboard read, a key wait) gives up
// when it is set; the interpreter then prints "Interrupted", closes the file
// channels, puts the terminal back and ends with 128 + the signal's number. A
// second signal while that happens (not the same one delivered twice within a
// moment) ends the process at once, after writing out the console output that
// is still pending.
#pragma once

#include <atomic>

namespace mirvel::interrupt {

namespace detail {
// Process-wide because only a static can be reached from a signal handler.
inline constinit std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);
}  // namespace detail

// The signal that asked the run to end, or 0. Cheap enough for every statement.
inline int pending_signal() {
    return detail::received.load(std::memory_order_relaxed);
}

// The exit status a signal gives, as a shell reports it: 130 for SIGINT.
int exit_status(int signal);

// Installs the handlers; a signal ignored when the process started stays
// ignored (a script started with nohup keeps running when the terminal goes).
void install_handlers();

}  // namespace mirvel::interrupt
