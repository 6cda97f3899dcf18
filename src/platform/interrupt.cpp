// The handlers of SIGINT, SIGTERM and SIGHUP: note the first, end at the second.
#include "platform/interrupt.h"

#include <signal.h>

#include <cerrno>

#include "platform/output_buffer.h"
#include "platform/terminal_mode.h"

namespace mirvel::interrupt {
namespace {

// A shell reports death by signal n as status 128 + n.
constexpr int kSignalStatusBase = 128;

constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

void on_interrupt(int signal) {
    const int saved_errno = errno;
    int none = 0;
    if (!detail::received.compare_exchange_strong(none, signal)) {
        // Asked twice: the user does not want to wait for the orderly way out.
        terminal_mode::die_of_signal(signal);
    }
    errno = saved_errno;
}

}  // namespace

int exit_status(int signal) {
    return kSignalStatusBase + signal;
}

void install_handlers() {
    for (int signal : kInterruptSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = on_interrupt;
        // No SA_RESTART: a blocking read or pause returns, so the wait can give up.
        action.sa_flags = 0;
        sigemptyset(&action.sa_mask);
        for (int other : kSignalsThatFlush) sigaddset(&action.sa_mask, other);
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace mirvel::interrupt
