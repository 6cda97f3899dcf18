// The platform of the browser playground and of the node test build: the web
// console and keyboard, a clock whose pauses block in the host, and no external
// programs. Replaces the POSIX platform files (see docs/playground.md).
#include <chrono>
#include <ctime>

#include "host.h"
#include "platform/platform.h"
#include "web_console.h"
#include "web_keyboard.h"

namespace mirvel {
namespace {

class WebClock : public Clock {
public:
    explicit WebClock(Console& console) : console_(console) {}

    LocalTime local_time() override {
        std::time_t now = std::time(nullptr);
        std::tm parts{};
        if (localtime_r(&now, &parts) == nullptr) return {};
        return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                parts.tm_hour,        parts.tm_min,     parts.tm_sec};
    }

    double now_seconds() override {
        auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration<double>(since_epoch).count();
    }

    void pause_ms(int64_t ms) override {
        console_.flush();
        // The host takes an int: a longer pause is done in steps.
        constexpr int64_t kStepMs = 1'000'000'000;
        while (ms > 0) {
            int64_t step = ms < kStepMs ? ms : kStepMs;
            mirvel_host_sleep(static_cast<int>(step));
            ms -= step;
        }
    }

private:
    Console& console_;
};

// A page starts no programs: PLAYSOUND stays silent.
class WebProcess : public Process {
public:
    int run(const std::string&, const std::vector<std::string>&) override { return -1; }
};

}  // namespace

Platform make_system_platform() {
    const bool terminal = mirvel_host_mode() != 0;
    Platform platform;
    platform.console = std::make_unique<WebConsole>(terminal);
    platform.keyboard = std::make_unique<WebKeyboard>(*platform.console, terminal);
    platform.clock = std::make_unique<WebClock>(*platform.console);
    platform.process = std::make_unique<WebProcess>();
    return platform;
}

// The console hands over its output when the interpreter lets it go; there is no
// terminal mode to restore.
void platform_shutdown() {}

}  // namespace mirvel

// A trace goes to the host's standard error (the node build's stderr, the
// page's developer console).
namespace mirvel {

int standard_error_fd() { return 2; }
bool standard_error_is_terminal() { return false; }

}  // namespace mirvel
