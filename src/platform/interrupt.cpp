// The handlers of SIGINT, SIGTERM and SIGHUP: note the first, end at the second.
#include "platform/interrupt.h"

#include <signal.h>
#include <time.h>

#include <cerrno>
#include <cstdint>

#include "platform/output_buffer.h"
#include "platform/terminal_mode.h"

namespace mirvel::interrupt {
namespace {

// A shell reports death by signal n as status 128 + n.
constexpr int kSignalStatusBase = 128;

constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A repeat this soon after the first signal is the same request delivered twice
// (a wrapper such as timeout signals the process and its group), not a user
// insisting: it does not cut the orderly way out short.
constexpr int64_t kRepeatGraceNanos = 200'000'000;

// When the first signal came (CLOCK_MONOTONIC, nanoseconds).
constinit std::atomic<int64_t> first_at{0};
static_assert(std::atomic<int64_t>::is_always_lock_free);

// Async-signal-safe: clock_gettime is on the POSIX list.
int64_t now_nanos() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void on_interrupt(int signal) {
    const int saved_errno = errno;
    int none = 0;
    if (detail::received.compare_exchange_strong(none, signal)) {
        first_at.store(now_nanos());
    } else if (now_nanos() - first_at.load() >= kRepeatGraceNanos) {
        // Asked again: the user does not want to wait for the orderly way out.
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
