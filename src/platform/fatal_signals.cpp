// Handlers for the signals that mean the interpreter itself failed.
#include "platform/fatal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/output_buffer.h"
#include "platform/terminal_mode.h"

namespace mirvel::fatal_signals {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE};

// Process-wide by nature: handlers can reach nothing else. Set once.
constinit std::atomic<bool> installed{false};

const char* what_happened(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "\nInternal error: invalid memory access (SIGSEGV); the run was stopped.\n";
        case SIGBUS:
            return "\nInternal error: bus error (SIGBUS); the run was stopped.\n";
        case SIGFPE:
            return "\nInternal error: arithmetic fault (SIGFPE); the run was stopped.\n";
        default:
            return "\nInternal error: fatal signal; the run was stopped.\n";
    }
}

void on_fatal_signal(int signal) {
    terminal_mode::write_out_from_signal();
    const char* message = what_happened(signal);
    write_all(STDERR_FILENO, message, std::strlen(message));
    // Die of the same signal so the parent sees why: a fault re-executes the
    // faulting instruction on return, a raised signal is delivered on return.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

}  // namespace

void install() {
    if (installed.exchange(true)) return;
    // The main thread's alternate stack lives as long as the process.
    static AlternateStack main_thread_stack;
    for (int signal : kFatalSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = on_fatal_signal;
        action.sa_flags = SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (int other : kSignalsThatFlush) sigaddset(&action.sa_mask, other);
        sigaction(signal, &action, nullptr);
    }
}

AlternateStack::AlternateStack() : memory_(std::make_unique<char[]>(kBytes)) {
    stack_t stack{};
    stack.ss_sp = memory_.get();
    stack.ss_size = kBytes;
    stack.ss_flags = 0;
    installed_ = sigaltstack(&stack, nullptr) == 0;
}

AlternateStack::~AlternateStack() {
    if (!installed_) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
}

}  // namespace mirvel::fatal_signals
