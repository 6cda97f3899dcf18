#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numeric/complex.h"

using namespace mirvel;

namespace {

struct RecordingReporter : Reporter {
    std::vector<std::string> messages;
    void report(std::string_view message) override { messages.emplace_back(message); }
};

}  // namespace

TEST(ComplexArithmetic, ProductAndQuotient) {
    RecordingReporter r;
    const Complex p = complex_mul({1, 2}, {3, -1});
    EXPECT_EQ(p.re, 5);
    EXPECT_EQ(p.im, 5);

    // Both branches of Smith's method: |g| >= |h| and |g| < |h|.
    const Complex q1 = complex_div({1, 2}, {3, -1}, &r);
    EXPECT_NEAR(q1.re, 0.1, 1e-16);
    EXPECT_NEAR(q1.im, 0.7, 1e-15);
    const Complex q2 = complex_div({1, 2}, {1, 3}, &r);
    EXPECT_NEAR(q2.re, 0.7, 1e-15);
    EXPECT_NEAR(q2.im, -0.1, 1e-16);

    // Parts near the top of the double range do not overflow.
    const Complex big = complex_div({1e300, 1e300}, {2e300, 2e300}, &r);
    EXPECT_DOUBLE_EQ(big.re, 0.5);
    EXPECT_EQ(big.im, 0);
    EXPECT_TRUE(r.messages.empty());

    const Complex zero = complex_div({1, 1}, {0, 0}, &r);
    EXPECT_EQ(zero.re, 0);
    EXPECT_EQ(zero.im, 0);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], "Division by zero in complex arithmetic");
    // A divisor with one tiny part is not zero.
    const Complex tiny = complex_div({1, 0}, {0, 1e-300}, &r);
    EXPECT_DOUBLE_EQ(tiny.im, -1e300);
    EXPECT_EQ(r.messages.size(), 1u);
}

TEST(ComplexArithmetic, PowerTakesThePrincipalValue) {
    RecordingReporter r;
    const Complex square = complex_pow({1, 1}, {2, 0}, &r);
    EXPECT_LT(std::fabs(square.re), 1e-15);
    EXPECT_NEAR(square.im, 2, 1e-15);

    const Complex cube_root = complex_pow({-8, 0}, {1.0 / 3.0, 0}, &r);
    EXPECT_NEAR(cube_root.re, 1, 1e-15);
    EXPECT_NEAR(cube_root.im, std::sqrt(3.0), 1e-15);

    // Zero base: 1 for a zero exponent, else 0, never a logarithm message.
    const Complex one = complex_pow({0, 0}, {0, 0}, &r);
    EXPECT_EQ(one.re, 1);
    EXPECT_EQ(one.im, 0);
    for (Complex w : {Complex{-1, 0}, Complex{0, 1}, Complex{2, 0}}) {
        const Complex z = complex_pow({0, 0}, w, &r);
        EXPECT_EQ(z.re, 0);
        EXPECT_EQ(z.im, 0);
    }
    EXPECT_TRUE(r.messages.empty());
}

TEST(ComplexArithmetic, ModulusLogarithmAndEquality) {
    RecordingReporter r;
    EXPECT_EQ(complex_abs({3, 4}), 5);
    EXPECT_EQ(complex_abs({0, -2}), 2);
    EXPECT_DOUBLE_EQ(complex_abs({1e300, 1e300}), std::sqrt(2.0) * 1e300);

    const Complex log_minus_one = complex_log({-1, 0}, &r);
    EXPECT_EQ(log_minus_one.re, 0);
    EXPECT_DOUBLE_EQ(log_minus_one.im, M_PI);
    EXPECT_TRUE(r.messages.empty());
    const Complex log_zero = complex_log({0, 0}, &r);
    EXPECT_TRUE(std::isinf(log_zero.re) && log_zero.re < 0);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], "Domain error in CLOG(0)");

    EXPECT_TRUE(complex_equal({1, 2}, {1, 2 + 1e-13}));
    EXPECT_FALSE(complex_equal({1, 2}, {1, 2 + 1e-11}));
    EXPECT_FALSE(complex_equal({NAN, 0}, {NAN, 0}));
}
