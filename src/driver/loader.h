// Reading script files and splicing their `import` lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace mirvel {

class Reporter;
class SourceMap;

// Lower-cased resolved paths of every file spliced so far; entry 0 is the main
// script. The classic list held 128 paths; ours grows, so a file is never spliced
// twice and an import cycle can never recurse without end.
struct ImportList {
    std::vector<std::string> paths;
    bool contains(std::string_view lower_path) const;
};

// The path up to and including its last "/" or "\"; empty when there is neither.
std::string script_directory(std::string_view path);
// Splices imports recursively; a file that cannot be read is reported. A byte
// order mark at the start of a file and a first line starting with "#!" are
// dropped (the latter leaves an empty line, so line numbers stay true).
std::string expand_imports(std::string_view text, std::string_view base_directory,
                           ImportList& imports, Reporter& reporter);
// The same, recording in `map` where each expanded line came from; `file_name`
// is the main script's name as the user gave it.
std::string expand_imports(std::string_view text, std::string_view base_directory,
                           ImportList& imports, Reporter& reporter, SourceMap& map,
                           std::string file_name);

}  // namespace mirvel
