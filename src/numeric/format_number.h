// FORMAT$'s number formatter: a number rounded to the decimals a pattern shows.
//
// Pure text work, no interpreter state: FORMAT$ itself (reading its arguments,
// passing a string argument through unchanged) lives with the string built-ins.
#pragma once

#include <string>
#include <string_view>

namespace mirvel {

// The pattern is trimmed of spaces. Empty: the number text of value. No ".":
// the nearest integer, halves away from zero. Otherwise d = the count of
// characters after the first "." (which characters does not matter); the value
// is rounded half away from zero to d decimals and its number text padded with
// zeros up to d decimals (never truncated). A rounded value whose number text is
// in exponent form is written in fixed notation with exactly d decimals instead,
// so an exponent is never followed by appended zeros.
std::string format_number_pattern(double value, std::string_view pattern);

}  // namespace mirvel
