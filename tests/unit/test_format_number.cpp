#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "numeric/format_number.h"

using namespace mirvel;

namespace {

struct FormatCase {
    double value;
    const char* pattern;
    const char* text;
};

void expect_cases(const FormatCase* begin, const FormatCase* end) {
    for (const FormatCase* c = begin; c != end; ++c) {
        EXPECT_EQ(format_number_pattern(c->value, c->pattern), c->text)
            << c->value << " with pattern [" << c->pattern << "]";
    }
}

}  // namespace

TEST(FormatNumberPattern, RoundsHalfAwayToThePatternsDecimalsAndPadsWithZeros) {
    const FormatCase cases[] = {
        {3.14159, "0.00", "3.14"},
        {2, "0.000", "2.000"},
        {0.1, "#.##", "0.10"},
        {-1.234, "0.0", "-1.2"},
        {123456789.125, "0.00", "123456789.13"},
        {-0.125, "0.00", "-0.13"},
        {1.005, "0.00", "1.00"},  // the double nearest 1.005 lies below it
        {3.4, "0.", "3."},        // a point and nothing after it
        {-2.5, "0.", "-3."},
        {1.25, "x.yz", "1.25"},    // only the count of characters after "." matters
        {1.25, "9999.0", "1.3"},   // nothing before "." matters
        {1.25, "0.0.0", "1.250"},  // the first "." counts; the second is a decimal
        {1.0 / 3.0, "0.00000000000000000", "0.33333333333333330"},  // padded, never cut
        {-0.0004, "0.00", "-0.00"},  // a negative value rounded to zero keeps its sign
    };
    expect_cases(std::begin(cases), std::end(cases));
}

TEST(FormatNumberPattern, NoPointGivesTheNearestIntegerAndBlankGivesTheNumberText) {
    const FormatCase cases[] = {
        {2.5, "0", "3"},        {-2.5, "#", "-3"},   {2.49, "000", "2"},
        {1e20, "0", "1e+20"},  // without a point the number text is kept as it is
        {1.5, "", "1.5"},       {1.5, "   ", "1.5"}, {1e-5, "", "1e-05"},
        {2.25, " 0.0 ", "2.3"},  // surrounding spaces are not decimals
    };
    expect_cases(std::begin(cases), std::end(cases));
}

// Zeros appended to "1.235e-05" would read back as 1.235e-50.
TEST(FormatNumberPattern, ExponentFormIsWrittenOutWithExactlyThePatternsDecimals) {
    const FormatCase cases[] = {
        {0.000012345, "0.00000000", "0.00001235"},
        {1.5e-7, "0.0000000", "0.0000002"},
        {-0.00005, "0.00000", "-0.00005"},
        {1e20, "0.00", "100000000000000000000.00"},
        {1e-5, "0.0000", "0.0000"},  // rounds to 0: no exponent involved
    };
    expect_cases(std::begin(cases), std::end(cases));
}

TEST(FormatNumberPattern, HugeDecimalCountsAndInfinitiesStayDefined) {
    std::string pattern = "0." + std::string(400, '0');
    std::string text = format_number_pattern(1.5, pattern);
    EXPECT_EQ(text, "1.5" + std::string(399, '0'));

    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(format_number_pattern(inf, "0.00"), "inf.00");
    EXPECT_EQ(format_number_pattern(-inf, "0"), "-inf");
}
