// The snprintf fallback that the WebAssembly build uses for doubles must write
// exactly what std::to_chars writes natively, or web output would differ.
#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>

#include "numeric/double_chars.h"

namespace mirvel {
namespace {

// Reference text from std::to_chars at the given format and precision; only the bytes up to
// result.ptr are kept. 512 bytes leaves room for the largest double in fixed notation with 20
// decimals.
std::string via_to_chars(double x, std::chars_format format, int precision) {
    char buffer[512];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, x, format, precision);
    return std::string(buffer, result.ptr);
}

// double_chars_printf returns the end of what it wrote, so the string spans exactly its output.
std::string via_printf(double x, const char* format, int precision) {
    char buffer[512];
    return std::string(buffer,
                       double_chars_printf(buffer, buffer + sizeof buffer, format, x, precision));
}

// The values cover negative zero, the smallest subnormal, the largest and smallest-magnitude
// normals, and numbers around decimal exponent thresholds. Each is compared in general and fixed
// form over several precisions.
TEST(DoubleChars, FallbackWritesWhatToCharsWrites) {
    const double values[] = {0.1,
                             -0.0,
                             1.0 / 3.0,
                             2.5,
                             123456789012345680.0,
                             1e15,
                             1e16,
                             1e21,
                             1e-5,
                             0.000123456789,
                             5e-324,
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::min(),
                             9.999999999999999e22};
    for (double x : values) {
        for (int precision : {1, 6, 15, 16, 17}) {
            EXPECT_EQ(via_printf(x, "%.*g", precision),
                      via_to_chars(x, std::chars_format::general, precision))
                << x << " general " << precision;
        }
        for (int precision : {0, 2, 10, 20}) {
            EXPECT_EQ(via_printf(x, "%.*f", precision),
                      via_to_chars(x, std::chars_format::fixed, precision))
                << x << " fixed " << precision;
        }
    }
}

// With an 8-byte buffer, "123456789.000" is cut to its first 7 characters. An empty range writes
// nothing and returns its start.
TEST(DoubleChars, FallbackStopsAtTheEndOfTheBuffer) {
    char buffer[8];
    char* end = double_chars_printf(buffer, buffer + sizeof buffer, "%.*f", 123456789.0, 3);
    EXPECT_EQ(std::string(buffer, end), "1234567");
    EXPECT_EQ(double_chars_printf(buffer, buffer, "%.*f", 1.0, 3), buffer);
}

}  // namespace
}  // namespace mirvel
