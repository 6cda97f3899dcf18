// One dispatcher per group of built-ins; call_builtin picks the group by id.
#pragma once

#include "eval/call.h"

namespace mirvel {

class Interpreter;

// general_builtins.cpp: IIF, MIN, MAX, SUM, AVG, UBOUND, LBOUND, EMPTY, FIND, VAL,
// CNUM, STR$, CHR$, ASC, BIN$/HEX$/OCT$, RND, DATE$, TIME$, TIMER, INKEY$.
Value call_general_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args);
// string_builtins.cpp: LEN, LEFT$, MID$, INSTR, FORMAT$ and the rest.
Value call_string_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args);
// maths_builtins.cpp: ABS to TANH, ROUND, REMAINDER, the logarithms.
Value call_maths_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args);
// files/file_builtins.cpp: EOF, LOF, LOC/TELL/SEEK, FREEFILE, FILEEXISTS.
Value call_file_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args);
// dict_builtins.cpp, complex_builtins.cpp, rational_builtins.cpp, matrix_builtins.cpp.
Value call_dict_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args);
Value call_complex_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args);
Value call_rational_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args);
Value call_matrix_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args);

// The neutral result of a built-in: "" for names ending in "$", else 0.
Value neutral_result(BuiltinId id);

}  // namespace mirvel
