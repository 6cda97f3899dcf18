// The system clock: local date and time, wall-clock seconds and pauses.
#include <time.h>

#include <cerrno>

#include "platform/interrupt.h"
#include "platform/system.h"
#include "platform/terminal_mode.h"

namespace mirvel {
namespace {

constexpr int64_t kNanosPerMilli = 1'000'000;
constexpr int64_t kMillisPerSecond = 1000;

class SystemClock : public Clock {
  public:
    LocalTime local_time() override {
        time_t now = time(nullptr);
        tm parts{};
        if (localtime_r(&now, &parts) == nullptr) return {};
        return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                parts.tm_hour,        parts.tm_min,     parts.tm_sec};
    }

    double now_seconds() override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    // Sleeps to an absolute deadline, so a signal (a resize, a resume) that wakes
    // the sleep early does not shorten it; keys are left for the next read. Only
    // a request to end the run (Ctrl+C) cuts it short.
    void pause_ms(int64_t ms) override {
        terminal_mode::flush_stdout();
        if (ms <= 0) return;
        timespec deadline{};
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += static_cast<time_t>(ms / kMillisPerSecond);
        int64_t nanos = deadline.tv_nsec + (ms % kMillisPerSecond) * kNanosPerMilli;
        deadline.tv_sec += static_cast<time_t>(nanos / 1'000'000'000);
        deadline.tv_nsec = static_cast<long>(nanos % 1'000'000'000);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
            if (interrupt::pending_signal() != 0) return;
        }
    }
};

}  // namespace

std::unique_ptr<Clock> make_system_clock() {
    return std::make_unique<SystemClock>();
}

}  // namespace mirvel
