// One complete run of an import-expanded source text.
#pragma once

#include <cstdint>
#include <string_view>

namespace mirvel {

class Interpreter;

// Tokenizes, parses, reports syntax errors or runs the program, and cleans up.
void run_source(Interpreter& interp, std::string_view text);

// Tokenizes and parses only, as --check does: syntax errors and warnings (a
// string that runs to the end of the text, built-in calls with a wrong number of
// arguments, a bare INKEY$) are printed, nothing runs. Returns the error count.
int32_t check_source(Interpreter& interp, std::string_view text);

}  // namespace mirvel
