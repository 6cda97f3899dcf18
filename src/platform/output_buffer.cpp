// OutputBuffer: buffered output to a file descriptor, safe to flush from a signal.
// The writing itself (write_all, and flush with its signal hold) is the
// platform's: output_buffer_posix.cpp here, web/platform for the playground.
#include "platform/output_buffer.h"

#include <cstring>

namespace mirvel {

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

void OutputBuffer::write_pending() {
    if (size_.load(std::memory_order_relaxed) == 0) return;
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
