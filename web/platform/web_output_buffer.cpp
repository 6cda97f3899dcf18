// OutputBuffer in the web build: the same buffering over the host's write, with
// no signals to hold off (none reach a page or the node test build).
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/output_buffer.h"

namespace mirvel {

void write_all(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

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
    const size_t start = start_.load(std::memory_order_relaxed);
    const size_t size = size_.load(std::memory_order_relaxed);
    if (size > start) write_all(fd_, data_.get() + start, size - start);
    start_.store(0, std::memory_order_relaxed);
    size_.store(0, std::memory_order_release);
}

void OutputBuffer::flush_from_signal(bool closing) {
    flush();
    if (!closing) return;
    if (const char* sequence = closing_.exchange(nullptr)) {
        write_all(fd_, sequence, std::strlen(sequence));
    }
}

void OutputBuffer::finish() {
    flush_from_signal(true);
}

}  // namespace mirvel
