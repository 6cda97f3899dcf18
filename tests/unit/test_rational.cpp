// Rational kernels. Expected fractions and the nearest plain numbers of the
// overflow cases were computed once with Python's fractions and are stored here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "numeric/rational.h"

using namespace mirvel;

namespace {

// Shorthands for the int64 extremes, used as operands and exponents at the very edge of the range.
constexpr int64_t kMax = INT64_MAX;
constexpr int64_t kMin = INT64_MIN;

// Prints the two fields as they are, without reducing, so every expected string below also checks
// that results come back reduced with the sign on the numerator, as in "-2/1".
std::string show(Rational r) {
    return std::to_string(r.num) + "/" + std::to_string(r.den);
}

// The fraction, or "overflow ~x" with the nearest plain number, or the fault.
std::string show(const RationalResult& r) {
    // Each fault has its own text; Overflow goes through std::to_string, which prints six fixed
    // decimals, so the expected text for an overflow must be built the same way.
    switch (r.fault) {
        case RationalFault::None:
            return show(r.value);
        case RationalFault::Overflow:
            return "overflow " + std::to_string(r.nearest);
        case RationalFault::ZeroDenominator:
            return "zero denominator";
        case RationalFault::DivisionByZero:
            return "division by zero";
        case RationalFault::NegativePowerOfZero:
            return "negative power of zero";
    }
    // Reached only when the fault holds a value outside the listed enumerators.
    return "?";
}

struct ArithmeticCase {
    char op;
    Rational a, b;
    // When exact is set, nearest is not checked.
    const char* exact;  // nullptr: the result does not fit in 64 bits
    double nearest;     // float(Fraction) of the exact result
};

// clang-format off
const ArithmeticCase kArithmetic[] = {
    {'+', {1, 3}, {1, 6}, "1/2", 0.5},
    {'-', {1, 2}, {1, 2}, "0/1", 0.0},
    {'*', {2, 3}, {3, 4}, "1/2", 0.5},
    {'/', {1, 2}, {-1, 4}, "-2/1", -2.0},
    // The numerator passes 2^63 before the reduction brings it back.
    {'+', {4611686018427387905LL, 2}, {4611686018427387905LL, 2}, "4611686018427387905/1", 4.611686018427388e+18},
    {'-', {-4611686018427387905LL, 2}, {4611686018427387905LL, 2}, "-4611686018427387905/1", -4.611686018427388e+18},
    {'*', {kMax, 1000000007LL}, {1000000007LL, kMax}, "1/1", 1.0},
    // Inputs not in lowest terms, the smallest integer as a factor, gcds across 32 bits.
    {'*', {6, 4}, {10, 15}, "1/1", 1.0},
    {'/', {kMin, 3}, {kMin, 5}, "5/3", 1.6666666666666667},
    {'+', {1, 6000000000LL}, {1, 4000000000LL}, "1/2400000000", 4.1666666666666667e-10},
    {'*', {4294967311LL, 3}, {9, 4294967311LL * 2}, "3/2", 1.5},
    {'-', {0, 1}, {kMin + 1, 1}, "9223372036854775807/1", 9.223372036854776e+18},
    // Results beyond 64 bits.
    {'+', {kMax, 1}, {1, 1}, nullptr, 9.223372036854776e+18},
    {'*', {3037000500LL, 1}, {3037000500LL, 1}, nullptr, 9.22337203700025e+18},
    {'-', {kMin, 1}, {1, 1}, nullptr, -9.223372036854776e+18},
    {'-', {0, 1}, {kMin, 1}, nullptr, 9.223372036854776e+18},
    {'/', {1, kMax}, {kMax, 1}, nullptr, 1.1754943508222875e-38},
    {'+', {1, kMax}, {1, 9223372036854775806LL}, nullptr, 2.168404344971009e-19},
    {'/', {-5, kMax}, {2, 1844674407370955161LL}, nullptr, -0.5},
};
// clang-format on

RationalResult apply(char op, Rational a, Rational b) {
    // Any character other than '+', '-' or '*' selects division.
    switch (op) {
        case '+':
            return rational_add(a, b);
        case '-':
            return rational_sub(a, b);
        case '*':
            return rational_mul(a, b);
        default:
            return rational_div(a, b);
    }
}

}  // namespace

// An exact case compares the full text, so a wrong fault also fails; an overflow case needs the
// Overflow fault and a nearest value within EXPECT_DOUBLE_EQ's few-ULP tolerance; where names the
// operation in any failure message.
TEST(Rational, ArithmeticIsExactOrReportsOverflow) {
    for (const ArithmeticCase& c : kArithmetic) {
        const RationalResult r = apply(c.op, c.a, c.b);
        const std::string where = show(c.a) + " " + c.op + " " + show(c.b);
        if (c.exact != nullptr) {
            EXPECT_EQ(show(r), c.exact) << where;
        } else {
            EXPECT_EQ(r.fault, RationalFault::Overflow) << where;
            EXPECT_DOUBLE_EQ(r.nearest, c.nearest) << where;
        }
    }
}

// Same scheme as the arithmetic table; nearest is 0 and ignored for exact cases.
TEST(Rational, PowersAreExactOrReportOverflow) {
    struct PowerCase {
        Rational base;
        int64_t e;
        const char* exact;
        double nearest;
    };
    // (-2)^63 is exactly kMin and fits, while 2^63 is one past kMax and overflows; 3 to the power
    // kMin underflows, so its nearest is 0.0.
    const PowerCase cases[] = {
        {{2, 3}, 3, "8/27", 0},
        {{2, 3}, -2, "9/4", 0},
        {{-1, 2}, -5, "-32/1", 0},
        {{0, 1}, 0, "1/1", 0},
        {{-2, 1}, 63, "-9223372036854775808/1", 0},  // exactly the smallest integer
        {{1, 1}, kMax, "1/1", 0},
        {{-1, 1}, kMax, "-1/1", 0},
        {{2, 1}, 63, nullptr, 9.223372036854776e+18},
        {{2, 1}, 64, nullptr, 1.8446744073709552e+19},
        {{3, 2}, 40, nullptr, 11057332.320940012},
        {{2, 1}, -64, nullptr, 5.421010862427522e-20},
        {{3, 1}, kMin, nullptr, 0.0},
    };
    for (const PowerCase& c : cases) {
        const RationalResult r = rational_pow(c.base, c.e);
        const std::string where = show(c.base) + " ^ " + std::to_string(c.e);
        if (c.exact != nullptr) {
            EXPECT_EQ(show(r), c.exact) << where;
        } else {
            EXPECT_EQ(r.fault, RationalFault::Overflow) << where;
            EXPECT_DOUBLE_EQ(r.nearest, c.nearest) << where;
        }
    }
    // A zero base with a negative exponent is reported as its own fault, not as division by zero.
    EXPECT_EQ(show(rational_pow({0, 1}, -1)), "negative power of zero");
}

TEST(Rational, NormaliseAndConversions) {
    // Normalising divides by the gcd, moves the sign to the numerator and turns zero into 0/1;
    // {kMin, 2} halves into range, but {kMin, -1} would need +2^63 and overflows.
    EXPECT_EQ(show(normalise({6, 4})), "3/2");
    EXPECT_EQ(show(normalise({-3, -6})), "1/2");
    EXPECT_EQ(show(normalise({0, -5})), "0/1");
    EXPECT_EQ(show(normalise({1, 0})), "zero denominator");
    EXPECT_EQ(show(normalise({kMin, 2})), "-4611686018427387904/1");
    EXPECT_EQ(normalise({kMin, -1}).fault, RationalFault::Overflow);

    // Short decimals come back as their small fractions: 0.333333333333 gives 1/3, not a fraction
    // with a 12-digit denominator.
    EXPECT_EQ(show(rational_from_double(0.25)), "1/4");
    EXPECT_EQ(show(rational_from_double(0.1)), "1/10");
    EXPECT_EQ(show(rational_from_double(0.34)), "17/50");
    EXPECT_EQ(show(rational_from_double(0.333333333333)), "1/3");
    EXPECT_EQ(show(rational_from_double(3.141592653589793)), "1146408/364913");
    EXPECT_EQ(show(rational_from_double(-0.5)), "-1/2");
    // NaN gives 0/1 rather than a fault.
    EXPECT_EQ(show(rational_from_double(NAN)), "0/1");
    // Denominators up to 1e9: one convergent below the cap, the next one past it.
    EXPECT_EQ(show(rational_from_double(1.0 / 999999999)), "1/999999999");
    // The convergent after 0/1 has a denominator above the 1e9 cap, so 0/1 is kept.
    EXPECT_EQ(show(rational_from_double(1.0 / 1000000001)), "0/1");
    EXPECT_EQ(show(rational_from_double(0.1234567891234)), "1524069/12344959");
    // 2^62 converts exactly; in the loop, 2^63 is one past kMax, and overflow keeps the input
    // itself as nearest, infinity included.
    EXPECT_EQ(show(rational_from_double(4611686018427387904.0)), "4611686018427387904/1");
    for (double big : {9223372036854775808.0, -1e300, double(INFINITY)}) {
        const RationalResult r = rational_from_double(big);
        EXPECT_EQ(r.fault, RationalFault::Overflow) << big;
        EXPECT_EQ(r.nearest, big);
    }

    // Halves round to even; the pair is reduced in 128 bits before narrowing.
    EXPECT_EQ(show(rational_from_integers(2.5, 1)), "2/1");
    EXPECT_EQ(show(rational_from_integers(3.5, 1)), "4/1");
    EXPECT_EQ(show(rational_from_integers(-3, -6)), "1/2");
    // Both 1e19 and 2e19 exceed int64, yet reducing the pair first leaves 1/2.
    EXPECT_EQ(show(rational_from_integers(1e19, 2e19)), "1/2");
    // 0.4 rounds to a zero denominator.
    EXPECT_EQ(show(rational_from_integers(5, 0.4)), "zero denominator");
    // The quotient cannot fit, and nearest is the plain division 1e30 / 3.
    EXPECT_EQ(show(rational_from_integers(1e30, 3)), "overflow " + std::to_string(1e30 / 3));

    // Inversion keeps the sign on the numerator; inverting zero would put zero in the denominator.
    EXPECT_EQ(show(rational_inverse({-3, 4})), "-4/3");
    EXPECT_EQ(show(rational_inverse({0, 1})), "zero denominator");
    EXPECT_EQ(show(rational_abs({-3, 4})), "3/4");
    // |kMin| is one past kMax.
    EXPECT_EQ(rational_abs({kMin, 1}).fault, RationalFault::Overflow);
}

TEST(Rational, ComparisonAndTextForms) {
    // compare returns only a sign; 1/3 is about 0.3333, just below 17/50 = 0.34, and the kMax pair
    // shows that neighbours at the top of the range still compare correctly.
    EXPECT_LT(rational_compare({1, 3}, {17, 50}), 0);
    EXPECT_EQ(rational_compare({1, 2}, {1, 2}), 0);
    EXPECT_GT(rational_compare({kMax, 1}, {kMax - 1, 1}), 0);
    EXPECT_TRUE(rational_equal({1, 2}, {1, 2}));
    EXPECT_FALSE(rational_equal({1, 2}, {1, 3}));

    // Stored text is "RAT:" then num/den in full, "/1" included; display text drops "/1" for
    // integers.
    EXPECT_EQ(rational_stored_text({3, 4}), "RAT:3/4");
    EXPECT_EQ(rational_stored_text({0, 1}), "RAT:0/1");
    EXPECT_EQ(rational_stored_text({kMin, 1}), "RAT:-9223372036854775808/1");
    EXPECT_EQ(rational_display_text({5, 1}), "5");
    EXPECT_EQ(rational_display_text({-1, 2}), "-1/2");

    // The parts may be non-integers and are rounded as rational_from_integers rounds them; a
    // missing slash or a lowercase prefix gives an empty optional, while a bad value inside a
    // well-formed text gives a fault.
    EXPECT_EQ(show(*parse_rational_stored_text("RAT:2.5/1")), "2/1");  // halves to even
    EXPECT_EQ(show(*parse_rational_stored_text("RAT:-3/-6")), "1/2");
    EXPECT_EQ(show(*parse_rational_stored_text("RAT:1/0")), "zero denominator");
    EXPECT_EQ(parse_rational_stored_text("RAT:1e30/1")->fault, RationalFault::Overflow);
    EXPECT_FALSE(parse_rational_stored_text("RAT:5").has_value());
    EXPECT_FALSE(parse_rational_stored_text("rat:1/2").has_value());
}
