// Files through the POSIX calls: whole-file reading and the open files behind the
// file channels. Every failure, a directory included, is an empty result or a
// null file rather than an exception from a stream buffer.
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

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

// New files get these permissions, less the user's umask.
constexpr mode_t kNewFileMode = 0666;

// A C path cannot hold a NUL byte, and an empty name names nothing: both would
// otherwise quietly reach a different file or the working directory.
bool usable_name(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

// A directory opens for reading on this system but is no file to read or write.
bool is_directory(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

int open_fd(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, kNewFileMode);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 && is_directory(fd)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

}  // namespace

std::string read_whole_file(const std::string& path) {
    if (!usable_name(path)) return {};
    int fd = open_fd(path, O_RDONLY);
    if (fd < 0) return {};
    std::string text;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        text.reserve(static_cast<size_t>(info.st_size));
    }
    const bool ok = read_to_end(fd, text);
    ::close(fd);
    if (!ok) return {};
    return text;
}

std::string read_standard_input() {
    std::string text;
    if (!read_to_end(STDIN_FILENO, text)) return {};
    return text;
}

std::unique_ptr<PlatformFile> PlatformFile::open(const std::string& path, FileAccess access,
                                                 bool* out_of_slots) {
    if (out_of_slots != nullptr) *out_of_slots = false;
    if (!usable_name(path)) return nullptr;
    int fd = -1;
    switch (access) {
        case FileAccess::Read:
            fd = open_fd(path, O_RDONLY);
            break;
        case FileAccess::Write:
            fd = open_fd(path, O_WRONLY | O_CREAT | O_TRUNC);
            break;
        case FileAccess::Append:
            fd = open_fd(path, O_WRONLY | O_CREAT | O_APPEND);
            if (fd >= 0) ::lseek(fd, 0, SEEK_END);
            break;
        case FileAccess::Update:
            fd = open_fd(path, O_RDWR | O_CREAT);
            if (fd < 0) fd = open_fd(path, O_RDONLY);
            break;
    }
    if (fd < 0) {
        if (out_of_slots != nullptr) *out_of_slots = errno == EMFILE || errno == ENFILE;
        return nullptr;
    }
    return std::unique_ptr<PlatformFile>(new PlatformFile(fd));
}

PlatformFile::~PlatformFile() {
    // close is not retried after EINTR on this system: the descriptor is gone.
    ::close(fd_);
}

size_t PlatformFile::read(char* into, size_t count) {
    for (;;) {
        const ssize_t got = ::read(fd_, into, count);
        if (got >= 0) return static_cast<size_t>(got);
        if (errno != EINTR) return 0;
    }
}

bool PlatformFile::write(const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd_, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

bool PlatformFile::seek(int64_t offset) {
    return offset >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

int64_t PlatformFile::offset() {
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    return at < 0 ? 0 : static_cast<int64_t>(at);
}

int64_t PlatformFile::size() {
    struct stat info {};
    if (fstat(fd_, &info) != 0) return 0;
    return static_cast<int64_t>(info.st_size);
}

bool file_readable(const std::string& path) {
    if (!usable_name(path)) return false;
    const int fd = open_fd(path, O_RDONLY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool delete_file(const std::string& path) {
    return usable_name(path) && ::unlink(path.c_str()) == 0;
}

bool rename_file(const std::string& from, const std::string& to) {
    return usable_name(from) && usable_name(to) && std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace mirvel
