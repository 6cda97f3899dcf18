// The POSIX side of OutputBuffer: writes that wait out a full non-blocking
// descriptor, and flushes that hold off the signals whose handlers flush too.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/output_buffer.h"

namespace mirvel {

void write_all(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        ssize_t written = ::write(fd, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        // A full non-blocking descriptor: wait with no timeout until poll returns, then try the
        // write again.
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd waiting{fd, POLLOUT, 0};
            ::poll(&waiting, 1, -1);
            continue;
        }
        // Zero bytes written, or any other error, ends the loop; the unwritten rest is dropped.
        return;
    }
}

namespace {

// Blocks kSignalsThatFlush while it lives and restores the earlier mask when destroyed, so a block
// already in force stays in force.
class FlushingSignalsBlocked {
public:
    FlushingSignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : kSignalsThatFlush) sigaddset(&set, signal);
        sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~FlushingSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    FlushingSignalsBlocked(const FlushingSignalsBlocked&) = delete;
    FlushingSignalsBlocked& operator=(const FlushingSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

}  // namespace

void OutputBuffer::flush() {
    if (size_.load(std::memory_order_relaxed) == 0) return;
    // A flushing signal raised during the write is held until the mask is restored, and by then
    // the buffer is empty.
    FlushingSignalsBlocked blocked;
    write_pending();
}

}  // namespace mirvel
