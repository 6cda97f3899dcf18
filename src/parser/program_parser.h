// parse_program: the whole TokenList to the main Program, with labels, line
// numbers and line-by-line recovery from syntax errors.
#pragma once

#include "lexer/token.h"

namespace mirvel {

class Interpreter;

// Fills interp.program (main Program, TYPEs, procedures, DATA queue and labels)
// and interp.main_labels, sets interp.syntax_errors, and matches the blocks.
void parse_program(const TokenList& tokens, Interpreter& interp);

}  // namespace mirvel
