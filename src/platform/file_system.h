// Whole-file reading for the loader. File channels build on the same layer.
#pragma once

#include <string>

namespace mirvel {

// The whole file as raw bytes; empty when it cannot be read (missing, a
// directory, no permission, a read error) or has length 0. Never throws.
std::string read_whole_file(const std::string& path);

// Everything on standard input up to its end (a script given as "-").
std::string read_standard_input();

}  // namespace mirvel
