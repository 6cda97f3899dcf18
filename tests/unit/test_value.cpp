/*
 * Unit tests for the text conversions and the representation of the runtime Value. One group pins
 * the conversions against fixed expectations: numbers printed with sixteen significant digits,
 * parse_number reading the longest numeric prefix, stored text round-tripping each kind, display
 * text, the two truth rules and saturating integer conversions. For whole numbers, the expected
 * value comes from std::strtod itself. The last group checks that each Value kind survives copies,
 * moves and assignment, and that copies sharing a text detach before one of them changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "runtime/value.h"

using namespace mirvel;

// Sixteen significant digits: 0.1 + 0.2 is 0.30000000000000004 and rounds to 0.3, while
// 9007199254740993.0 already rounds to 9007199254740992 when the literal is read. Exponent form
// begins at 1e16 and below 1e-4.
TEST(NumberText, MatchesSixteenDigitGeneralFormat) {
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {
        {1.0 / 3.0, "0.3333333333333333"},
        {0.1 + 0.2, "0.3"},
        {100, "100"},
        {1e16, "1e+16"},
        {0.00001, "1e-05"},
        {0.0001, "0.0001"},
        {123456789012345678.0, "1.234567890123457e+17"},
        {-2.5, "-2.5"},
        {1e15, "1000000000000000"},
        {9007199254740993.0, "9007199254740992"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {-0.0, "-0"},
        {0.0, "0"},
        {1e300, "1e+300"},
        {5e-324, "4.940656458412465e-324"},
    };
    for (const Case& c : cases) EXPECT_EQ(number_text(c.x), c.text) << c.text;
    // Negating a NaN sets its sign bit, and that sign shows in the text.
    EXPECT_EQ(number_text(std::nan("")), "nan");
    EXPECT_EQ(number_text(-std::nan("")), "-nan");
}

// &H, &O or a bare &, and &B read hex, octal and binary, and a letter after & that names no base
// gives 0. C-style 0x stops after the 0, D works as an exponent letter, and a dangling 1e reads as
// 1. Sixteen hex F digits give -1, the value of that bit pattern as a signed 64-bit integer.
TEST(ParseNumber, ReadsTheLongestNumericPrefix) {
    struct Case {
        const char* text;
        double x;
    };
    const Case cases[] = {
        {"&HFF", 255},
        {"&hff", 255},
        {"&b101", 5},
        {"&17", 15},
        {"&O17", 15},
        {"&", 0},
        {"&Z", 0},
        {"0x1F", 0},
        {"  -2.5e3xyz", -2500},
        {"12abc", 12},
        {"abc", 0},
        {"1d3", 1000},
        {"1D-2", 0.01},
        {"", 0},
        {"   ", 0},
        {".5", 0.5},
        {"+7", 7},
        {"-0x5", 0},
        {"1e", 1},
        {"1e999", HUGE_VAL},
        {"Infinity", HUGE_VAL},
        {"-inf", -HUGE_VAL},
        {"&HFFFFFFFFFFFFFFFF", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_number(c.text), c.x) << c.text;
    EXPECT_TRUE(std::isnan(parse_number("nan")));
    EXPECT_TRUE(std::isnan(parse_number("-NaN")));
}

// Whole numbers take a shortcut past the general conversion: it must give what
// the conversion gives, signed zero and the longest exact digit runs included.
TEST(ParseNumber, WholeNumbersReadAsTheGeneralConversionReadsThem) {
    // Signed zeros, leading zeros, fifteen- and sixteen-digit runs, and a seventeen-digit run a
    // double cannot hold exactly all must round as strtod does. Bare signs, a leading space, an
    // inner space and trailing letters check where the shortcut stops.
    const char* texts[] = {"0",
                           "-0",
                           "+0",
                           "7",
                           "-7",
                           "007",
                           "123456789012345",
                           "-999999999999999",
                           "1234567890123456",
                           "99999999999999999",
                           "-",
                           "+",
                           " 42",
                           "4 2",
                           "12x"};
    for (const char* text : texts) {
        const double expected = std::strtod(text, nullptr);
        const double got = parse_number(text);
        EXPECT_EQ(got, expected) << text;
        // EXPECT_EQ counts -0 and 0 as equal, so the sign bit is compared on its own.
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << text;
    }
}

// Rationals keep numerator/denominator after RAT: even when the denominator is 1, complex numbers
// keep real,imaginary after CPLX:, and nullptr stores as 0.
TEST(StoredText, KindsSurviveTheRoundTrip) {
    EXPECT_EQ(stored_text(Value::of_boolean(true)), "true");
    EXPECT_EQ(stored_text(Value::of_rational(3, 4)), "RAT:3/4");
    EXPECT_EQ(stored_text(Value::of_rational(5, 1)), "RAT:5/1");
    EXPECT_EQ(stored_text(Value::of_complex(0.5, -2)), "CPLX:0.5,-2");
    EXPECT_EQ(stored_text(Value::of_number(1.0 / 3.0)), "0.3333333333333333");
    EXPECT_EQ(stored_text(nullptr), "0");

    // Capital TRUE still reads back as a boolean, whose number() is 1.
    Value b = value_from_stored_text("TRUE", false);
    EXPECT_TRUE(b.is_boolean());
    EXPECT_EQ(b.number(), 1);
    Value r = value_from_stored_text("RAT:-1/2", false);
    EXPECT_TRUE(r.is_rational());
    EXPECT_EQ(r.rat_num(), -1);
    EXPECT_EQ(r.rat_den(), 2);
    EXPECT_EQ(r.number(), -0.5);
    Value c = value_from_stored_text("CPLX:3,4", false);
    EXPECT_TRUE(c.is_complex());
    EXPECT_EQ(c.number(), 3);
    EXPECT_EQ(c.imag(), 4);
    EXPECT_EQ(value_from_stored_text("CPLX:3", false).number(), 0);  // no comma: a plain text
    EXPECT_EQ(value_from_stored_text("0.3333333333333333", false).number(), 0.3333333333333333);
    EXPECT_EQ(value_from_stored_text("", false).number(), 0);
    // With the second argument true the text stays a string exactly as written, prefix included.
    Value s = value_from_stored_text("RAT:1/2", true);
    EXPECT_FALSE(s.is_number());
    EXPECT_EQ(s.text(), "RAT:1/2");
}

// A rational with denominator 1 shows as a whole number, a unit imaginary part shows as a bare i,
// and a zero real part is left out. An imaginary part of 1e-16 beside a real part of 3 is dropped
// entirely.
TEST(DisplayText, ShowsEachKind) {
    EXPECT_EQ(display_text(Value::of_boolean(false)), "false");
    EXPECT_EQ(display_text(Value::of_rational(3, 4)), "3/4");
    EXPECT_EQ(display_text(Value::of_rational(-3, 1)), "-3");
    const struct {
        double re, im;
        const char* text;
    } complex_cases[] = {
        {3, 4, "3 + 4i"}, {3, -4, "3 - 4i"}, {3, -1, "3 - i"}, {3, 1, "3 + i"},
        {0, 4, "4i"},     {0, -1, "-i"},     {0, 1, "i"},      {0, -2.5, "-2.5i"},
        {3, 0, "3"},      {0, 0, "0"},       {3, 1e-16, "3"},
    };
    for (const auto& c : complex_cases)
        EXPECT_EQ(display_text(Value::of_complex(c.re, c.im)), c.text) << c.text;
}

// condition_truth counts any non-empty string as true, blanks included, while operator_truth reads
// a blank string as false. NaN is false as a condition.
TEST(Truth, TheTwoRulesDifferOnBlankStrings) {
    Value spaces = Value::of_string("   ");
    EXPECT_TRUE(condition_truth(spaces));
    EXPECT_FALSE(operator_truth(spaces));
    EXPECT_FALSE(condition_truth(Value::of_string("")));
    EXPECT_FALSE(condition_truth(Value::of_number(std::nan(""))));
    EXPECT_TRUE(condition_truth(Value::of_number(-1)));
}

// NaN becomes 0, values out of range clamp to the nearest limit, and -2.7 truncates toward zero to
// -2. signed_int_text puts a space where a plus sign would go.
TEST(Saturation, ConversionsClampAndNanIsZero) {
    EXPECT_EQ(saturate_to_int32(std::nan("")), 0);
    EXPECT_EQ(saturate_to_int32(1e20), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(saturate_to_int32(-1e20), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(saturate_to_int32(-2.7), -2);
    EXPECT_EQ(saturate_to_int64(1e300), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(signed_int_text(5), " 5");
    EXPECT_EQ(signed_int_text(-5), "-5");
    EXPECT_EQ(signed_int_text(0), " 0");
}

namespace mirvel {
namespace {

// Each kind answers exactly one kind test, and its parts survive copies and moves.
TEST(ValueRepresentation, KindsAndPartsSurviveCopiesAndMoves) {
    // Builds a NaN with every bit set, sign included, so the checks after the loop can see that
    // both its NaN-ness and its sign bit survive inside a complex value.
    const double nan_all_ones = [] {
        const uint64_t bits = 0xFFFFFFFFFFFFFFFFULL;  // a NaN whose top 16 bits are all set
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }();
    struct Case {
        const char* name;
        Value v;
        const char* stored;
    };
    const Case cases[] = {
        {"number", Value::of_number(-2.5), "-2.5"},
        {"boolean", Value::of_boolean(true), "true"},
        {"string", Value::of_string("a text longer than the small-string buffer"),
         "a text longer than the small-string buffer"},
        {"empty string", Value::of_string(""), ""},
        {"rational", Value::of_rational(-7, 3), "RAT:-7/3"},
        {"complex", Value::of_complex(1.5, -0.25), "CPLX:1.5,-0.25"},
        {"complex, -0 imaginary", Value::of_complex(0.0, -0.0), "CPLX:0,-0"},
        {"complex, NaN imaginary", Value::of_complex(2.0, nan_all_ones), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Value& v = c.v;
        // Each bool adds as 0 or 1, so the sum counts the kind tests that answer yes.
        const int kinds =
            v.is_plain_number() + v.is_boolean() + v.is_string() + v.is_rational() + v.is_complex();
        EXPECT_EQ(kinds, 1);
        // Every kind except a string counts as a number.
        EXPECT_EQ(v.is_number(), !v.is_string());
        Value copy = v;
        Value moved = std::move(copy);
        // An empty expected text skips this check: the empty-string and NaN-imaginary cases.
        if (*c.stored != '\0') {
            EXPECT_EQ(stored_text(moved), c.stored);
        }
        EXPECT_EQ(moved.is_string(), v.is_string());
        // rat_num, rat_den and imag are read for every kind, so even kinds without those parts
        // must answer the same after a copy and a move.
        EXPECT_EQ(moved.rat_num(), v.rat_num());
        EXPECT_EQ(moved.rat_den(), v.rat_den());
        EXPECT_EQ(std::signbit(moved.imag()), std::signbit(v.imag()));
        EXPECT_EQ(std::isnan(moved.imag()), std::isnan(v.imag()));
        copy = moved;  // assignment into a moved-from Value
        EXPECT_EQ(stored_text(copy), stored_text(v));
    }
    // cases[7] is the complex value with the all-ones NaN imaginary part.
    EXPECT_TRUE(std::isnan(cases[7].v.imag()));
    EXPECT_TRUE(std::signbit(cases[7].v.imag()));
    // A rational's number() is its quotient.
    EXPECT_EQ(cases[4].v.number(), -7.0 / 3.0);
    EXPECT_EQ(Value::of_string("x").number(), 0.0);
    // text() on a number is empty, not its printed form.
    EXPECT_EQ(Value::of_number(3).text(), "");
}

// Copies share a text; changing one never shows through the other.
TEST(ValueRepresentation, SharedTextsAreCopiedBeforeAChange) {
    // After b = a both share one text, so mutable_text must detach b before the append for a to
    // keep abc.
    Value a = Value::of_string("abc");
    Value b = a;
    b.mutable_text() += "def";
    EXPECT_EQ(a.text(), "abc");
    EXPECT_EQ(b.text(), "abcdef");
    Value c = b;
    EXPECT_EQ(c.take_text(), "abcdef");  // shared: copied out
    EXPECT_EQ(b.text(), "abcdef");
    EXPECT_EQ(b.take_text(), "abcdef");  // sole owner: moved out
    // take_text on a non-string gives the empty text.
    EXPECT_EQ(Value::of_number(1).take_text(), "");
    Value n = Value::of_number(4);
    // Writing through mutable_text turns a number into a string.
    n.mutable_text() = "now a text";
    EXPECT_TRUE(n.is_string());
    const Value& alias = a;
    a = alias;  // self-assignment keeps the text
    EXPECT_EQ(a.text(), "abc");
}

}  // namespace
}  // namespace mirvel
