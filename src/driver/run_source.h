// One complete run of an import-expanded source text.
#pragma once

#include <string_view>

namespace mirvel {

class Interpreter;

// Tokenizes, parses, reports syntax errors or runs the program, and cleans up.
void run_source(Interpreter& interp, std::string_view text);

}  // namespace mirvel
