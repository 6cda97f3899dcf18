// The web side of OutputBuffer: plain writes through the host, and flushes with
// no signals to hold off (none reach a page or the node test build).
#include <unistd.h>

#include <cerrno>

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

void OutputBuffer::flush() {
    write_pending();
}

}  // namespace mirvel
