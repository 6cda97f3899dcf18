// Argument readers shared by every built-in, so that all of them read a count,
// a position or an object name the same way.
#pragma once

#include <cstdint>
#include <string>

#include "eval/call.h"
#include "runtime/value.h"

namespace mirvel {

class Interpreter;

// A count, position, dimension, channel or width: the floor of the number as a
// 32-bit integer. Floors outside the 32-bit range saturate; NaN gives 0.
int32_t integer_argument(const Value& v);

// The integer argument at 0-based `index`, or `absent` when the call does not
// have it. Only for the pre-evaluated arguments (index below 3).
int32_t integer_argument_or(const CallArgs& args, int32_t index, int32_t absent);

// Name of the array, dictionary or matrix an argument designates: the name as
// written when the argument is a plain Name, otherwise the text of its value
// (so UBOUND(a), UBOUND(a()) and UBOUND("a") agree). Empty when absent, and
// for an argument past the third that is not a Name (use the form below).
std::string object_name(const CallArgs& args, int32_t index);
// The same for any argument; one beyond the first three is evaluated now
// unless it is a plain Name.
std::string object_name(Interpreter& interp, const CallArgs& args, int32_t index);

// Whether the call has at least `count` arguments. A built-in short of the
// arguments it needs computes nothing, prints nothing and yields its neutral
// result, so callers simply return early when this is false.
inline bool needs_arguments(const CallArgs& args, int32_t count) {
    return args.argc >= count;
}

// The Value of the argument at 0-based `index`: the pre-evaluated one for the
// first three, otherwise the argument is evaluated now. Absent gives 0.
Value argument_value(Interpreter& interp, const CallArgs& args, int32_t index);

}  // namespace mirvel
