// The string built-ins (LEN, LEFT$, MID$, INSTR, FORMAT$ and the rest) run through
// call_string_builtin (eval/builtin_groups.h). This header shares their limit on
// the texts one call may build.
#pragma once

#include <cstddef>

namespace mirvel {

// Longest text one call of STRING$, SPACE$, SPC$, REPLACE$, JOIN$ or BASE$ may
// build: past 256 MiB a count is a runaway, and a clear message ("String too long
// in " and the function's name, yielding "") beats a process that dies trying to
// allocate it.
inline constexpr size_t kMaxBuiltTextBytes = size_t{1} << 28;

}  // namespace mirvel
