// Clock, random numbers and external processes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mirvel {

struct LocalTime {
    int year = 1970;  // four digits
    int month = 1;    // 1 to 12
    int day = 1;      // 1 to 31
    int hour = 0;     // 0 to 23
    int minute = 0;
    int second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime local_time() = 0;
    // Wall-clock seconds since the epoch, with a fraction.
    virtual double now_seconds() = 0;
    // A pause that a key press does not cut short.
    virtual void pause_ms(int64_t ms) = 0;
};

// Deterministic for the same seed.
class Random {
public:
    void seed(double seed);
    double next();  // in [0, 1)

private:
    uint64_t state_ = 0x853c49e6748fea9bULL;
};

class Process {
public:
    virtual ~Process() = default;
    // Runs a program found on PATH with the given arguments (no shell) and waits.
    // The exit code, or -1 when the program could not be started.
    virtual int run(const std::string& program, const std::vector<std::string>& args) = 0;
};

std::unique_ptr<Clock> make_system_clock();
std::unique_ptr<Process> make_system_process();

}  // namespace mirvel
