// OutputBuffer: buffered output to a file descriptor, safe to flush from a signal.
#include "platform/output_buffer.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd waiting{fd, POLLOUT, 0};
            ::poll(&waiting, 1, -1);
            continue;
        }
        return;
    }
}

namespace {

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

OutputBuffer::OutputBuffer(int fd) : fd_(fd), data_(std::make_unique<char[]>(kCapacity)) {}

OutputBuffer::~OutputBuffer() {
    finish();
}

void OutputBuffer::append(std::string_view bytes) {
    size_t size = size_.load(std::memory_order_relaxed);
    if (bytes.size() > kCapacity - size) {
        flush();
        size = 0;
        if (bytes.size() > kCapacity) {
            write_all(fd_, bytes.data(), bytes.size());
            return;
        }
    }
    std::memcpy(data_.get() + size, bytes.data(), bytes.size());
    size_.store(size + bytes.size(), std::memory_order_release);
}

void OutputBuffer::flush() {
    if (size_.load(std::memory_order_relaxed) == 0) return;
    FlushingSignalsBlocked blocked;
    size_t start = start_.load(std::memory_order_relaxed);
    size_t size = size_.load(std::memory_order_relaxed);
    write_all(fd_, data_.get() + start, size - start);
    start_.store(0, std::memory_order_relaxed);
    size_.store(0, std::memory_order_release);
}

void OutputBuffer::flush_from_signal(bool closing) {
    size_t size = size_.load(std::memory_order_acquire);
    size_t start = start_.load(std::memory_order_relaxed);
    if (start < size) {
        write_all(fd_, data_.get() + start, size - start);
        start_.store(size, std::memory_order_relaxed);
    }
    if (!closing) return;
    if (const char* sequence = closing_.exchange(nullptr)) {
        write_all(fd_, sequence, std::strlen(sequence));
    }
}

void OutputBuffer::finish() {
    flush();
    if (const char* closing = closing_.exchange(nullptr))
        write_all(fd_, closing, std::strlen(closing));
}

}  // namespace mirvel
