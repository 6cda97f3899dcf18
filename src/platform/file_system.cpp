// Whole-file reads with plain descriptors: every failure, a directory included,
// is an empty result rather than an exception from a stream buffer.
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace mirvel {
namespace {

constexpr size_t kReadChunk = 64 * 1024;

// Reads `fd` to its end; false on a read error.
bool read_to_end(int fd, std::string& out) {
    std::array<char, kReadChunk> chunk;
    for (;;) {
        ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count > 0) {
            out.append(chunk.data(), static_cast<size_t>(count));
        } else if (count == 0) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

std::string read_whole_file(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    if (ok && S_ISREG(info.st_mode) && info.st_size > 0) {
        text.reserve(static_cast<size_t>(info.st_size));
    }
    if (ok) ok = read_to_end(fd, text);
    ::close(fd);
    if (!ok) return {};
    return text;
}

std::string read_standard_input() {
    std::string text;
    if (!read_to_end(STDIN_FILENO, text)) return {};
    return text;
}

}  // namespace mirvel
