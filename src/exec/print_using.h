// The PRINT USING formatter, shared by PRINT, PRINT # and MAT PRINT.
//
// The values of one statement take the format's fields in order. Each value gets
// the literal text from where the previous value left off up to its field, the
// field filled with the value, and the literal text after the field up to the
// next field (or the end of the format). When the fields are used up the format
// starts again from its beginning. A format with one field therefore repeats
// whole for every value, and "Item ## costs ###.##" with 3 and 4.5 gives
// "Item  3 costs   4.50".
//
// A value takes the next field of its own kind: number fields take numbers,
// string fields take strings, and "&" takes both. Fields of the other kind that
// it passes on the way are written as literal text. A format without any field
// for the value's kind is written whole (from where the previous value left
// off), followed by the value's own text, so no value is lost.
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
// Every other character is literal text. The format is read once, in time
// linear in its length, when the formatter is made.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace mirvel {

struct UsingField;

// Formats the values of one statement through one format.
//
//     UsingFormatter using_format(format_text);
//     for (each value v of the statement) out += using_format.next(v);
//
// Make one formatter per statement run (per PRINT USING, per PRINT # USING, per
// MAT PRINT USING), not one per value, or every value starts at the format's
// beginning again. There is no closing call: the text for a value already ends
// with the literal text that follows its field, so what is written for a value
// stays beside it when separators, zone padding or line ends come between
// values. With no values at all nothing is written.
class UsingFormatter {
public:
    explicit UsingFormatter(std::string_view format);
    ~UsingFormatter();
    UsingFormatter(UsingFormatter&&) noexcept;
    UsingFormatter& operator=(UsingFormatter&&) noexcept;
    UsingFormatter(const UsingFormatter&) = delete;
    UsingFormatter& operator=(const UsingFormatter&) = delete;

    // The text for the next value, appended to `out`. A value of any kind but text
    // (booleans, complex and rational values too) is formatted as its `number`;
    // a string as a string.
    void next(const Value& v, std::string& out);
    std::string next(const Value& v);

private:
    std::string format_;
    std::vector<UsingField> fields_;  // in format order
    // For each field index k, the first field at or after k that takes a number
    // (or a string); fields_.size() when there is none.
    std::vector<size_t> next_number_field_;
    std::vector<size_t> next_string_field_;
    size_t cursor_ = 0;      // where the text for the next value starts
    size_t next_field_ = 0;  // first field at or after the cursor
};

// One value through a fresh formatter: the format from its beginning.
std::string format_using(std::string_view format, const Value& v);
std::string format_using_number(std::string_view format, double x);
std::string format_using_string(std::string_view format, std::string_view text);

}  // namespace mirvel
