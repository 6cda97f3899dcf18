// Block matching: links the statements of every multi-statement construct of one
// Program by index and checks the static jump targets.
#pragma once

#include "parser/statement.h"
#include "runtime/name_table.h"

namespace mirvel {

class Interpreter;

// Room the working stacks start with; they grow past it, so nesting depth is
// bounded only by memory.
constexpr int32_t kOpenConstructRoom = 256;  // open constructs of one family
constexpr int32_t kBranchRoom = 64;          // branches of one IF, CASEs of one SELECT

// Writes the index fields of `program`, resolves GOTO, GOSUB and IF ... THEN
// label targets against `labels`, and reports every mismatch and missing label
// (one line and one syntax error each, uncapped).
void match_blocks(Program& program, const NameTable& labels, Interpreter& interp);

}  // namespace mirvel
