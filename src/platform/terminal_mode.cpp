// Process-wide terminal state: raw mode, its restoration and the exit hooks.
#include "platform/terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "platform/interrupt.h"
#include "platform/output_buffer.h"

namespace mirvel::terminal_mode {
namespace {

// The one piece of process-wide mutable state in the interpreter (see the file
// header). `fd` and `raw_active` are atomics because the signal handlers read them;
// `original` and `raw` are written before `fd` is published and never again.
struct SavedTerminal {
    termios original{};
    termios raw{};
    std::atomic<int> fd{-1};
    std::atomic<bool> raw_active{false};
    std::atomic<OutputBuffer*> stdout_buffer{nullptr};
    std::atomic<bool> hooks_installed{false};
};

constinit SavedTerminal saved;

// Async-signal-safe: tcsetattr is on the POSIX list.
void restore_original_mode() {
    int fd = saved.fd.load();
    if (fd >= 0 && saved.raw_active.load()) tcsetattr(fd, TCSANOW, &saved.original);
}

void on_terminating_signal(int signal) {
    int saved_errno = errno;
    die_of_signal(signal);
    errno = saved_errno;
}

// Ctrl+Z: show everything printed so far and hand the shell a sane terminal.
void on_stop_signal(int) {
    int saved_errno = errno;
    if (OutputBuffer* out = saved.stdout_buffer.load()) out->flush_from_signal(false);
    restore_original_mode();
    raise(SIGSTOP);
    errno = saved_errno;
}

// Resumed: the shell may have changed the mode while we were stopped.
void on_continue_signal(int) {
    int saved_errno = errno;
    int fd = saved.fd.load();
    if (fd >= 0 && saved.raw_active.load()) tcsetattr(fd, TCSANOW, &saved.raw);
    errno = saved_errno;
}

void install_handler(int signal, void (*handler)(int), int flags) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    // No handler of ours interrupts another one.
    sigemptyset(&action.sa_mask);
    for (int other : kSignalsThatFlush) sigaddset(&action.sa_mask, other);
    sigaddset(&action.sa_mask, SIGCONT);
    sigaction(signal, &action, nullptr);
}

void at_exit() {
    shutdown();
}

}  // namespace

void die_of_signal(int signal) {
    if (OutputBuffer* out = saved.stdout_buffer.load()) out->flush_from_signal(true);
    restore_original_mode();
    // Die of the same signal so the parent sees why (a shell reports 130 for Ctrl+C).
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // Blocked while its own handler runs: let it through so it takes effect now.
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    raise(signal);
}

void install_exit_hooks() {
    if (saved.hooks_installed.exchange(true)) return;
    std::atexit(at_exit);
    // Ctrl+C, SIGTERM and SIGHUP let the run end in order (platform/interrupt.h).
    interrupt::install_handlers();
    for (int signal : kSignalsThatFlush) {
        if (signal == SIGINT || signal == SIGTERM || signal == SIGHUP) continue;
        if (signal == SIGTSTP) {
            install_handler(signal, on_stop_signal, SA_RESTART);
        } else {
            install_handler(signal, on_terminating_signal, 0);
        }
    }
    install_handler(SIGCONT, on_continue_signal, SA_RESTART);
}

void enter_raw_mode(int fd) {
    if (saved.raw_active.load()) return;
    if (saved.fd.load() != fd) {
        termios original{};
        if (tcgetattr(fd, &original) != 0) return;
        saved.original = original;
        saved.raw = original;
        saved.raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
        saved.raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON);
        saved.raw.c_cc[VMIN] = 1;
        saved.raw.c_cc[VTIME] = 0;
        saved.fd.store(fd);
    }
    // Marked first: a signal arriving in between then restores a mode that was
    // never changed, which is harmless, rather than leaving a raw terminal behind.
    saved.raw_active.store(true);
    if (tcsetattr(fd, TCSANOW, &saved.raw) != 0) saved.raw_active.store(false);
}

void leave_raw_mode() {
    if (!saved.raw_active.load()) return;
    restore_original_mode();
    saved.raw_active.store(false);
}

bool raw_mode_active() {
    return saved.raw_active.load();
}

void register_stdout(OutputBuffer& buffer) {
    saved.stdout_buffer.store(&buffer);
}

void unregister_stdout(const OutputBuffer& buffer) {
    OutputBuffer* expected = const_cast<OutputBuffer*>(&buffer);
    saved.stdout_buffer.compare_exchange_strong(expected, nullptr);
}

void flush_stdout() {
    if (OutputBuffer* out = saved.stdout_buffer.load()) out->flush();
}

void shutdown() {
    if (OutputBuffer* out = saved.stdout_buffer.load()) out->finish();
    leave_raw_mode();
}

void write_out_from_signal() {
    if (OutputBuffer* out = saved.stdout_buffer.load()) out->flush_from_signal(true);
    restore_original_mode();
}

CookedModeForChild::CookedModeForChild() {
    flush_stdout();
    if (raw_mode_active()) {
        raw_fd_ = saved.fd.load();
        leave_raw_mode();
    }
}

CookedModeForChild::~CookedModeForChild() {
    if (raw_fd_ >= 0) enter_raw_mode(raw_fd_);
}

}  // namespace mirvel::terminal_mode
