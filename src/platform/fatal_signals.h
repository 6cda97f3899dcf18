// Last words on a fatal signal (SIGSEGV, SIGBUS, SIGFPE): these mean a bug in the
// interpreter, not in the script, but what the script printed must not be lost.
// The handler runs on an alternate signal stack (a stack overflow leaves no room
// on the normal one), writes the pending console output with write(2), puts the
// terminal back, and lets the process die of the same signal.
#pragma once

#include <cstddef>
#include <memory>

namespace mirvel::fatal_signals {

// Installs the handlers and gives the calling thread an alternate stack; later
// calls do nothing. Signals that were ignored at start stay ignored.
void install();

// An alternate signal stack for the calling thread while this object lives.
// Every thread that may fault needs its own (sigaltstack is per thread).
class AlternateStack {
public:
    // Room for the handler: a few frames and write(2) calls.
    static constexpr size_t kBytes = 64 * 1024;

    AlternateStack();
    ~AlternateStack();
    AlternateStack(const AlternateStack&) = delete;
    AlternateStack& operator=(const AlternateStack&) = delete;

private:
    std::unique_ptr<char[]> memory_;
    bool installed_ = false;
};

}  // namespace mirvel::fatal_signals
