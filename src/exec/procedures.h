// Procedures: the call sequence shared by CALL and user FUNCTIONs in expressions,
// parameter binding, FUNCTION results, and RETURN inside a procedure. CALL, LOCAL
// and EXIT SUB/FUNCTION are declared in statements.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "parser/statement.h"
#include "runtime/value.h"
#include "runtime/variables.h"

namespace mirvel {

class Interpreter;

// Most procedure calls active at once; one more is refused with a message. Each
// active call uses one CallFrame.
constexpr int32_t kMaxCallDepth = 255;
static_assert(kMaxCallDepth <= CallFrames::kLevels, "every call level needs a frame");

// Runs procedure `proc` (a ProcTable index) with the argument values, which the
// caller has evaluated into values of their own. Gives a FUNCTION's result, the
// number 0 for a SUB. A stop inside the body ends only the body; a refused call
// (too deep) stops the statement list that made it.
Value call_procedure(Interpreter& interp, int32_t proc, std::span<const Value> args);
// The same for arguments that are all plain numbers, without a Value each.
Value call_procedure_numbers(Interpreter& interp, int32_t proc, std::span<const double> args);
// The same for a caller that wants a number: true with the result in `number`
// when it is a plain number, else false with the result in `other`.
bool call_function_number(Interpreter& interp, int32_t proc, std::span<const double> args,
                          double& number, Value& other);

// RETURN [value] while a procedure runs: sets a FUNCTION's result and leaves the
// procedure. Reports a jump.
bool return_from_procedure(Interpreter& interp, const ReturnStmt& s);

}  // namespace mirvel
