// The file system as the interpreter sees it: whole-file reading for the loader,
// and open files with byte positions for the file channels. File names are used
// exactly as given, relative to the working directory; no shell ever sees them.
// A name that is empty or holds a NUL byte names no file: every operation on it
// fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace mirvel {

// The whole file as raw bytes; empty when it cannot be read (missing, a
// directory, no permission, a read error) or has length 0. Never throws.
std::string read_whole_file(const std::string& path);

// Everything on standard input up to its end (a script given as "-").
std::string read_standard_input();

// How a file is opened.
enum class FileAccess {
    Read,    // an existing file, read only
    Write,   // created, or emptied when it exists; write only
    Append,  // created when missing; every write goes to the end
    Update,  // read and write, created when missing; read only when neither works
};

// An open file: unbuffered reads and writes at a byte offset that starts at 0.
// Closed when destroyed.
class PlatformFile {
public:
    // nullptr when the file cannot be opened that way; `out_of_slots` then
    // tells whether the process has no file descriptor left.
    static std::unique_ptr<PlatformFile> open(const std::string& path, FileAccess access,
                                              bool* out_of_slots = nullptr);

    ~PlatformFile();
    PlatformFile(const PlatformFile&) = delete;
    PlatformFile& operator=(const PlatformFile&) = delete;

    // Up to `count` bytes at the current offset; 0 at the end or on an error.
    size_t read(char* into, size_t count);
    // All of `count` bytes at the current offset (at the end for Append); false
    // when the file took fewer (a full disk, a read-only file).
    bool write(const char* bytes, size_t count);
    // Moves the offset; false when the system refuses it.
    bool seek(int64_t offset);
    // The offset the next read or write uses (the end of the file for Append).
    int64_t offset();
    // The file's length in bytes.
    int64_t size();

private:
    explicit PlatformFile(int fd) : fd_(fd) {}
    int fd_;
};

// Whether the file can be opened for reading; nothing is created.
bool file_readable(const std::string& path);
bool delete_file(const std::string& path);
bool rename_file(const std::string& from, const std::string& to);

}  // namespace mirvel
