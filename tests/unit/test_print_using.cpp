#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "exec/print_using.h"
#include "runtime/value.h"

using namespace mirvel;

namespace {

struct NumberCase {
    const char* format;
    double value;
    const char* expected;
};

// The classic layouts: digit positions, rounding, signs, fills, currency,
// grouping, exponents and overflow.
const NumberCase kNumberCases[] = {
    {"##.##", 0.78, " 0.78"},
    {"###.##", 987.654, "987.65"},
    {"##.##  ", 10.2, "10.20  "},
    {"##", 5, " 5"},
    {"##.", 5, " 5."},
    // Half away from zero on the decimal form: 2.675 is not rounded down.
    {"#.#", 0.25, "0.3"},
    {"#.##", 2.675, "2.68"},
    {"###", 2.5, "  3"},
    {"###", -2.5, " -3"},
    // A value that rounds to zero has no minus sign.
    {"###", -0.4, "  0"},
    // The leading zero gives way to the sign or to a missing position.
    {".##", 0.5, ".50"},
    {"#.##", -0.5, "-.50"},
    {"##.##", -0.5, "-0.50"},
    // Leading and trailing signs.
    {"+##.##", -68.95, "-68.95"},
    {"+##.##", 2.4, " +2.40"},
    {"+##.##", -0.9, " -0.90"},
    {"-##", -5, " -5"},
    {"-##", 5, "  5"},
    {"##.##-", -68.95, "68.95-"},
    {"##.##-", 22.449, "22.45 "},
    {"##+", 5, " 5+"},
    {"##+", -5, " 5-"},
    // Asterisk fill and the floating currency sign.
    {"**#.#", 12.39, "*12.4"},
    {"**#.#", -0.9, "*-0.9"},
    {"**#.#", 765.1, "765.1"},
    {"$$###.##", 456.78, " $456.78"},
    {"$$", 5, "$5"},
    {"**$##.##", 2.34, "***$2.34"},
    // Thousands grouping; each comma is one more position.
    {"####,.##", 1234.5, "1,234.50"},
    {"##,###,###", 1234567, " 1,234,567"},
    {"#,###", 999, "  999"},
    // Exponent fields: one position is kept for the sign unless a sign is given.
    {"##.##^^^^", 234.56, " 2.35E+02"},
    {"##.##^^^^", -234.56, "-2.35E+02"},
    {".####^^^^-", -888888, ".8889E+06-"},
    {"+.##^^^^", 123, "+.12E+03"},
    {"##.##^^^^", 0, " 0.00E+00"},
    {"##.##^^^^", 9.999, " 1.00E+01"},
    {"##.##^^^^", 0.00012345, " 1.23E-04"},
    {"##^^^^^", 12345, " 1E+004"},
    {"##^^^", 12345, " 1E+4"},
    {"##.##^^^^", 1e300, "% 1.00E+300"},
    // At most five carets belong to the field; fewer than three are text.
    {"##^^^^^^", 12345, " 1E+004^"},
    {"##^^", 5, " 5^^"},
    // Too wide for the field: written in full after "%".
    {"##.##", 111.22, "%111.22"},
    {".##", 0.999, "%1.00"},
    {"#", -5, "%-5"},
    {"#,###", -1234, "%-1,234"},
    {"###", 1e20, "%100000000000000000000"},
    // Literal text around the field; the text after the field stops at the next.
    {"Total: ###.## EUR", 5, "Total:   5.00 EUR"},
    {"## and ##", 5, " 5 and "},
    {"###, next", 7, "  7, next"},
    {"Item !: \\ \\ #", 3, "Item !: \\ \\ 3"},
    // "&" writes the number's own text.
    {"Value: &", 2.5, "Value: 2.5"},
    // A format without a field keeps the value.
    {"Hello ", 5, "Hello 5"},
    {"", 1.5, "1.5"},
};

TEST(PrintUsing, NumberFields) {
    for (const NumberCase& c : kNumberCases) {
        EXPECT_EQ(format_using_number(c.format, c.value), c.expected)
            << "format \"" << c.format << "\" value " << c.value;
    }
}

TEST(PrintUsing, NumbersWithoutDigits) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(format_using_number("##.##", inf), "  inf");
    EXPECT_EQ(format_using_number("##.##", -inf), " -inf");
    EXPECT_EQ(format_using_number("#", inf), "%inf");
    EXPECT_EQ(format_using_number("##.##^^^^", std::copysign(std::nan(""), -1.0)), "     -nan");
}

TEST(PrintUsing, VeryWideFieldsStayExact) {
    const std::string many_decimals = "#." + std::string(40, '#');
    EXPECT_EQ(format_using_number(many_decimals, 0.5), "0.5" + std::string(39, '0'));
    EXPECT_EQ(format_using_number("#", 1.7976931348623157e308).size(), 310u);
}

struct StringCase {
    const char* format;
    const char* value;
    const char* expected;
};

const StringCase kStringCases[] = {
    {"!", "hello", "h"},
    {"!", "", " "},
    {"&", "hello", "hello"},
    {"[&]", "x", "[x]"},
    {"\\  \\", "hello", "hell"},
    {"\\\\", "hello", "he"},
    {"\\    \\", "hi", "hi    "},
    {"Name: \\   \\|", "Ann", "Name: Ann  |"},
    // A cut never splits a UTF-8 character.
    {"!", "\xc3\xa9t\xc3\xa9", "\xc3\xa9"},
    {"\\ \\",
     "\xc3\xb1"
     "and\xc3\xba",
     "\xc3\xb1"
     "an"},
    // Number characters are text for a string; a lone backslash is text.
    {"### &", "abc", "### abc"},
    {"a\\b &", "x", "a\\b x"},
    // The text after the field stops at the next string field.
    {"& and &", "one", "one and "},
    // No string field: the format, then the string.
    {"##.##", "abc", "##.##abc"},
};

TEST(PrintUsing, StringFields) {
    for (const StringCase& c : kStringCases) {
        EXPECT_EQ(format_using_string(c.format, c.value), c.expected)
            << "format \"" << c.format << "\" value \"" << c.value << "\"";
    }
}

TEST(PrintUsing, ALongRunOfCommasIsOneFieldOfThatManyPositions) {
    const std::string format = "#" + std::string(1000, ',') + "#";
    EXPECT_EQ(format_using_number(format, 1234567.891), std::string(993, ' ') + "1,234,568");
    // Not followed by a digit position: the whole run is text.
    EXPECT_EQ(format_using_number("#" + std::string(1000, ',') + "x", 5),
              "5" + std::string(1000, ',') + "x");
}

struct SeveralValuesCase {
    const char* format;
    std::vector<Value> values;
    std::vector<std::string> pieces;  // the text for each value in turn
};

TEST(UsingFormatter, ValuesTakeTheFieldsInOrder) {
    const SeveralValuesCase cases[] = {
        {"Item ## costs ###.##",
         {Value::of_number(3), Value::of_number(4.5)},
         {"Item  3 costs ", "  4.50"}},
        {"Name: & Age: ##",
         {Value::of_string("Ann"), Value::of_number(42)},
         {"Name: Ann Age: ", "42"}},
        // Fields used up: the format starts again, its leading text included.
        {"<##|##>",
         {Value::of_number(1), Value::of_number(2), Value::of_number(3)},
         {"< 1|", " 2>", "< 3|"}},
        // One field: the whole format for every value, as a single value gets.
        {"[#.#]", {Value::of_number(1), Value::of_number(2)}, {"[1.0]", "[2.0]"}},
        // A value takes the next field of its kind; others it passes are text.
        {"\\ \\ ## !",
         {Value::of_number(5), Value::of_string("xy"), Value::of_string("z")},
         {"\\ \\  5 ", "x", "z   "}},
        // No field of the value's kind: the rest of the format, then the value.
        {"## and ##",
         {Value::of_number(1), Value::of_string("s"), Value::of_number(2)},
         {" 1 and ", "##s", " 2 and "}},
        {"no fields", {Value::of_number(1), Value::of_string("s")}, {"no fields1", "no fieldss"}},
    };
    for (const SeveralValuesCase& c : cases) {
        UsingFormatter formatter(c.format);
        for (size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_EQ(formatter.next(c.values[i]), c.pieces[i])
                << "format \"" << c.format << "\" value " << i;
        }
    }
}

TEST(PrintUsing, EveryNumericKindIsFormattedByItsNumber) {
    EXPECT_EQ(format_using("##", Value::of_boolean(true)), " 1");
    EXPECT_EQ(format_using("#.##", Value::of_complex(1.5, 2)), "1.50");
    EXPECT_EQ(format_using("#.###", Value::of_rational(1, 4)), "0.250");
    EXPECT_EQ(format_using("!", Value::of_string("yes")), "y");
    EXPECT_EQ(format_using("!", Value::of_number(5)), "!5");
}

}  // namespace
