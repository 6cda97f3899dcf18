#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numeric/rational.h"

using namespace mirvel;

namespace {

struct Messages : Reporter {
    std::vector<std::string> lines;
    void report(std::string_view m) override { lines.emplace_back(m); }
};

std::string show(Rational r) { return std::to_string(r.num) + "/" + std::to_string(r.den); }

}  // namespace

TEST(Rational, NormaliseAndConvertFromDouble) {
    Messages m;
    EXPECT_EQ(show(normalise({6, 4}, &m)), "3/2");
    EXPECT_EQ(show(normalise({-3, -6}, &m)), "1/2");
    EXPECT_EQ(show(normalise({0, -5}, &m)), "0/1");
    EXPECT_EQ(show(normalise({1, 0}, &m)), "0/1");
    ASSERT_EQ(m.lines.size(), 1u);
    EXPECT_EQ(m.lines[0], "Division by zero in rational number (denominator = 0)");
    EXPECT_EQ(show(normalise({INT64_MIN, 2}, &m)), "-4611686018427387904/1");

    EXPECT_EQ(show(rational_from_double(0.25)), "1/4");
    EXPECT_EQ(show(rational_from_double(0.1)), "1/10");
    EXPECT_EQ(show(rational_from_double(0.34)), "17/50");
    EXPECT_EQ(show(rational_from_double(0.333333333333)), "1/3");
    EXPECT_EQ(show(rational_from_double(3.141592653589793)), "1146408/364913");
    EXPECT_EQ(show(rational_from_double(-0.5)), "-1/2");
    EXPECT_GT(rational_from_double(1e300).den, 0);  // saturates, no undefined behaviour
}

TEST(Rational, ArithmeticPowersAndMessages) {
    Messages m;
    EXPECT_EQ(show(rational_add({1, 3}, {1, 6}, &m)), "1/2");
    EXPECT_EQ(show(rational_sub({1, 2}, {1, 2}, &m)), "0/1");
    EXPECT_EQ(show(rational_mul({2, 3}, {3, 4}, &m)), "1/2");
    EXPECT_EQ(show(rational_div({1, 2}, {-1, 4}, &m)), "-2/1");
    EXPECT_EQ(show(rational_pow({2, 3}, 3, &m)), "8/27");
    EXPECT_EQ(show(rational_pow({2, 3}, -2, &m)), "9/4");
    EXPECT_EQ(show(rational_pow({0, 1}, 0, &m)), "1/1");
    EXPECT_TRUE(m.lines.empty());
    EXPECT_EQ(show(rational_div({1, 2}, {0, 1}, &m)), "0/1");
    EXPECT_EQ(show(rational_pow({0, 1}, -1, &m)), "0/1");
    EXPECT_EQ(m.lines, (std::vector<std::string>{"Division by zero in rational arithmetic",
                                                 "Division by zero in negative rational power"}));
    EXPECT_LT(rational_compare({1, 3}, {17, 50}), 0);
    EXPECT_EQ(rational_compare({1, 2}, {2, 4}), 0);
    // Overflow wraps without undefined behaviour.
    rational_mul({INT64_MAX, 1}, {INT64_MAX, 1}, &m);
    rational_pow({3, 1}, INT64_MIN, &m);
}

TEST(Rational, TextForms) {
    Messages m;
    EXPECT_EQ(rational_stored_text({3, 4}), "RAT:3/4");
    EXPECT_EQ(rational_display_text({5, 1}), "5");
    EXPECT_EQ(rational_display_text({-1, 2}), "-1/2");
    auto r = parse_rational_stored_text("RAT:2.5/1", &m);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(show(*r), "2/1");  // halves round to even
    EXPECT_FALSE(parse_rational_stored_text("RAT:5", &m).has_value());
    EXPECT_FALSE(parse_rational_stored_text("rat:1/2", &m).has_value());
    EXPECT_EQ(show(*parse_rational_stored_text("RAT:1/0", &m)), "0/1");
    EXPECT_EQ(m.lines.size(), 1u);
}
