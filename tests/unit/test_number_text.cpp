// number_read_back against the text round trip it stands for: the 16-digit
// text written, then read back.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>

#include "numeric/number_text.h"

namespace mirvel {
namespace {

// Writes x with 16 significant digits in general format and parses that text back.
double through_text(double x) {
    char buffer[40];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 16);
    double back = 0;
    std::from_chars(buffer, written.ptr, back);
    return back;
}

void expect_same(double x) {
    const double want = through_text(x);
    const double got = number_read_back(x);
    // Bit patterns are compared, not values, so a lost sign on zero fails; x is printed in hex so
    // the exact input can be rebuilt.
    ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << std::hexfloat << x;
}

TEST(NumberReadBack, MatchesTheTextRoundTripOnRandomDoubles) {
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> exponent(-330.0, 330.0);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    for (int i = 0; i < 300000; ++i) {
        // Every bit pattern, and decimals spread evenly over the exponents.
        double bits = std::bit_cast<double>(random());
        // Random bits include NaNs and infinities; only finite ones go through the comparison.
        if (std::isfinite(bits)) expect_same(bits);
        // Powers from 10^-330 to 10^329 reach past the double range, so zero and infinity are
        // among the inputs too.
        expect_same(unit(random) * std::pow(10.0, std::floor(exponent(random))));
        // Exponents here fall in -17..16, around the 16-digit limit.
        expect_same(-unit(random) * std::pow(10.0, std::floor(exponent(random) / 20)));
        // Fractions with few binary digits: exact halves are likely among them.
        expect_same(
            std::ldexp(static_cast<double>(random() >> 30), -static_cast<int>(random() % 40)));
    }
}

// 1e15 + 0.5 is exact and has 17 digits, so its 16-digit text rounds the tie to even,
// 1000000000000000, while 1e15 + 1.5 goes up to 1000000000000002.
TEST(NumberReadBack, HalvesGoToEvenAndEdgesHold) {
    // 1 + 2^-16 = 1.0000152587890625: 17 digits ending in a 5, an exact half.
    const double cases[] = {1 + std::ldexp(1.0, -16),
                            3 + std::ldexp(3.0, -16),
                            1.0 / 3,
                            2.0 / 3,
                            0.1,
                            1e-4,
                            9.999999999999999e-5,
                            0.30000000000000004,
                            1e15 + 0.5,
                            1e15 + 1.5,
                            9007199254740993.0,
                            1e16,
                            1e16 + 2,
                            123456789012345.67,
                            5e-324,
                            1e308,
                            std::nextafter(1.0, 2.0),
                            std::nextafter(10.0, 0.0),
                            std::nextafter(1e-4, 0.0)};
    for (double x : cases) {
        expect_same(x);
        expect_same(-x);
    }
    // Zero keeps its sign, NaN stays NaN and infinity passes through.
    EXPECT_TRUE(std::signbit(number_read_back(-0.0)));
    EXPECT_TRUE(std::isnan(number_read_back(NAN)));
    EXPECT_EQ(number_read_back(-INFINITY), -INFINITY);
}

// Forty steps of one unit in the last place on each side of every power of ten, subnormal ones
// below 1e-308 included.
TEST(NumberReadBack, MatchesNearEveryPowerOfTen) {
    for (int e = -310; e <= 308; ++e) {
        double p = std::pow(10.0, e);
        double below = p, above = p;
        for (int i = 0; i < 40; ++i) {
            expect_same(below);
            expect_same(above);
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, INFINITY);
        }
    }
}

}  // namespace
}  // namespace mirvel
