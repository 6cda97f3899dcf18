// The platform the fuzz targets run scripts on: a recording console (nothing
// reaches a terminal), a keyboard with no keys, a clock that never sleeps, no
// external processes, and a fresh temporary folder as the working directory so
// that whatever files a script makes stay out of the way.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"

namespace mirvel::fuzzing {

class StillClock : public Clock {
public:
    LocalTime local_time() override { return LocalTime{2024, 3, 5, 7, 8, 9}; }
    double now_seconds() override { return 1700000000.25; }
    void pause_ms(int64_t) override {}
};

class NoProcess : public Process {
public:
    int run(const std::string&, const std::vector<std::string>&) override { return -1; }
};

inline Platform make_platform() {
    Platform p;
    auto console = std::make_unique<RecordingConsole>();
    p.keyboard = std::make_unique<ScriptedKeyboard>(*console);
    p.console = std::move(console);
    p.clock = std::make_unique<StillClock>();
    p.process = std::make_unique<NoProcess>();
    return p;
}

// Moves the process into a new temporary folder; false when none can be made.
inline bool enter_temporary_folder() {
    char folder[] = "/tmp/mirvel-fuzz-XXXXXX";
    return mkdtemp(folder) != nullptr && chdir(folder) == 0;
}

}  // namespace mirvel::fuzzing
