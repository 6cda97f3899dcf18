// The PRINT USING formatter, shared by PRINT, PRINT # and MAT PRINT.
//
// Each value is formatted by the format from its beginning: the literal text before
// the value's field, the field, and the literal text after it up to the next field
// (or the end of the format). A format used for several values therefore repeats
// for each of them.
//
// Number fields: "#" digit positions, "." the decimal point, "," before the point
// (thousands grouping; it is one more position), "+" or "-" in front (a sign that
// floats before the digits: "+" shows "+" or "-", "-" shows "-" or nothing), "+"
// or "-" after the field (a trailing sign: "-" shows "-" or a space), "**" (two
// positions, leading spaces become "*"), "$$" (two positions, a "$" floats before
// the digits), "**$" (three positions, both), three to five "^" (an exponent of
// one to three digits, "E+dd" for four), and "&" (the number's own text). Without
// a sign character a minus sign takes one of the digit positions. A number too
// wide for its field is written in full after a "%". Rounding is half away from
// zero on the 16-significant-digit decimal form of the number, so 2.675 with two
// decimals gives 2.68 as a reader expects.
//
// String fields: "!" (the first character, a space for an empty string), "&"
// (the whole string) and "\" n spaces "\" (exactly n + 2 characters, cut or
// padded with spaces). Characters count as UTF-8 characters, so a cut never
// splits one.
//
// Every other character is literal text. A format without a field for the value's
// kind is written whole, followed by the value's own text, so no value is lost.
#pragma once

#include <string>
#include <string_view>

#include "runtime/value.h"

namespace mirvel {

// A value with isNumber set (booleans, complex and rational values too) is
// formatted as its `number`; a string as a string.
std::string format_using(std::string_view format, const Value& v);
std::string format_using_number(std::string_view format, double x);
std::string format_using_string(std::string_view format, std::string_view text);

}  // namespace mirvel
