// OutputBuffer: the bytes written to a file descriptor (normally stdout), kept in
// memory and written out in large chunks.
//
// A signal handler may have to write out what is pending while the main flow is in
// the middle of an append, so the buffer is a fixed array whose filled size is
// published atomically after the bytes are copied: the handler never sees a half
// copied chunk and never touches memory that is being reallocated.
#pragma once

#include <atomic>
#include <csignal>
#include <cstddef>
#include <memory>
#include <string_view>

namespace mirvel {

// Signals whose handlers write the stdout buffer out (see terminal_mode.h). The
// main flow holds them off while it flushes, so no bytes are written twice.
inline constexpr int kSignalsThatFlush[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGTSTP};

class OutputBuffer {
  public:
    // Large enough that a PRINT loop costs one write(2) per many lines.
    static constexpr size_t kCapacity = 64 * 1024;

    explicit OutputBuffer(int fd);
    ~OutputBuffer();
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void append(std::string_view bytes);
    // Writes everything pending; signals that flush on their own are held off meanwhile.
    void flush();
    // Async-signal-safe: writes what is pending without disturbing an append in
    // progress, then the closing sequence when `closing` is set and one is set.
    void flush_from_signal(bool closing);
    // Writes the closing sequence (if any) after the pending bytes; used once at exit.
    void finish();

    // Bytes that put the device back as it was found (e.g. the terminal's default
    // colours); written by finish() and by flush_from_signal(). Must be a literal.
    void set_closing_sequence(const char* sequence) {
        closing_.store(sequence, std::memory_order_release);
    }
    int fd() const { return fd_; }

  private:
    // Writes [start_, size_) and empties the buffer; flush() wraps it.
    void write_pending();

    int fd_;
    std::unique_ptr<char[]> data_;
    // Bytes [start_, size_) are pending. Only the main flow moves size_ forward or
    // resets both; a signal handler only moves start_ up to the size it saw.
    std::atomic<size_t> size_{0};
    std::atomic<size_t> start_{0};
    std::atomic<const char*> closing_{nullptr};

    static_assert(std::atomic<size_t>::is_always_lock_free);
    static_assert(std::atomic<const char*>::is_always_lock_free);
};

// Writes all of `bytes` to `fd`, retrying after interruptions and waiting while a
// non-blocking descriptor is full. Gives up silently on a real error (a closed
// terminal): there is nowhere left to report it. Async-signal-safe.
void write_all(int fd, const char* bytes, size_t count);

}  // namespace mirvel
