// Whole-file reading for the loader. File channels build on the same layer.
#pragma once

#include <string>

namespace mirvel {

// The whole file as raw bytes; empty when it cannot be read or has length 0.
std::string read_whole_file(const std::string& path);

}  // namespace mirvel
