// A thread with a large, lazily committed stack, and the stack bounds of a thread.
#include "platform/big_stack.h"

#include <pthread.h>
#include <signal.h>

#include <exception>

#include "platform/fatal_signals.h"

namespace mirvel {
namespace {

struct Job {
    const std::function<void()>* body;
    std::exception_ptr failure;
};

void* run_job(void* argument) {
    Job& job = *static_cast<Job*>(argument);
    fatal_signals::AlternateStack alternate;
    try {
        (*job.body)();
    } catch (...) {
        job.failure = std::current_exception();
    }
    return nullptr;
}

}  // namespace

void run_on_big_stack(size_t bytes, const std::function<void()>& body) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return body();
    Job job{&body, nullptr};
    pthread_t thread;
    // glibc maps a thread stack without committing it, so the size is address
    // space only until the recursion gets there.
    const bool started = pthread_attr_setstacksize(&attributes, bytes) == 0 &&
                         pthread_create(&thread, &attributes, run_job, &job) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) return body();
    // Signals sent to the process (Ctrl+C, SIGTERM, SIGHUP) must reach the thread
    // that runs the script, so that a SLEEP or a keyboard read there is cut
    // short: the waiting thread holds them off until the run is over. The faults
    // a thread causes itself always go to that thread.
    sigset_t held;
    sigset_t previous;
    sigfillset(&held);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP}) sigdelset(&held, fault);
    const bool masked = pthread_sigmask(SIG_BLOCK, &held, &previous) == 0;
    pthread_join(thread, nullptr);
    if (masked) pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (job.failure) std::rethrow_exception(job.failure);
}

uintptr_t stack_low_end() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
    void* low = nullptr;
    size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &low, &size) == 0;
    pthread_attr_destroy(&attributes);
    return known ? reinterpret_cast<uintptr_t>(low) : 0;
}

}  // namespace mirvel
