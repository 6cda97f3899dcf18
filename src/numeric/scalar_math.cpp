// Scalar maths. Every function works on plain doubles; a domain error comes back
// with the fallback the language defines (0 for SQR, else the NaN 0/0 gives).
#include "numeric/scalar_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mirvel {
namespace {

// The fallback of most domain errors: the NaN that 0/0 gives on this platform,
// whose sign bit is set, so it prints as "-nan" like the named constant.
const double kDomainNan = std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0);
// LOG10 is ln(x) times this constant rather than the library's log10, so its
// last digit follows that product.
constexpr double kOneOverLn10 = 0.4342944819032518;
// Beyond this magnitude tanh is 1 or -1 to double precision; saturating there
// also keeps e^(2x) from overflowing into inf / inf.
constexpr double kTanhSaturation = 20.0;
constexpr double kHalf = 0.5;
constexpr double kDecimalBase = 10.0;

// True when -1 <= x <= 1; a NaN fails.
bool within_unit_interval(double x) {
    return x >= -1.0 && !(x > 1.0);
}

}  // namespace

double fix_part(double x) {
    return std::trunc(x);
}

double sign_of(double x) {
    if (x > 0.0) return 1.0;
    if (x < 0.0) return -1.0;
    if (x == 0.0) return 0.0;
    return x;
}

double ceiling(double x) {
    const double f = std::floor(x);
    return f < x ? f + 1.0 : f;
}

double round_half_away(double x, int32_t decimals) {
    double half = kHalf * sign_of(x);
    if (decimals <= 0) return fix_part(x + half);
    double scale = std::pow(kDecimalBase, decimals);
    double scaled = x * scale;
    // So many decimals that x * 10^d overflows: x has no digit there to round
    // away, and inf / inf would turn it into a NaN.
    if (!std::isfinite(scaled) && std::isfinite(x)) return x;
    return fix_part(scaled + half) / scale;
}

MathsResult square_root(double x) {
    if (!(x >= 0.0)) return {0.0, MathsFault::SqrtNegative};
    return std::sqrt(x);
}

// MOD rounds its operands to integers first; this does not.
MathsResult truncated_remainder(double a, double b) {
    if (b == 0.0 || std::isnan(b)) return {kDomainNan, MathsFault::RemainderByZero};
    return a - b * fix_part(a / b);
}

MathsResult arc_sine(double x) {
    if (!within_unit_interval(x)) return {kDomainNan, MathsFault::AsinDomain};
    return std::atan2(x, std::sqrt(1.0 - x * x));
}

MathsResult arc_cosine(double x) {
    if (!within_unit_interval(x)) return {kDomainNan, MathsFault::AcosDomain};
    return std::atan2(std::sqrt(1.0 - x * x), x);
}

MathsResult natural_log(double x) {
    if (!(x > 0.0)) return {kDomainNan, MathsFault::LogDomain};
    return std::log(x);
}

// The argument is tested before the base, so LOG(-8, 1) reports only the first.
MathsResult log_to_base(double x, double base) {
    if (!(x > 0.0)) return {kDomainNan, MathsFault::LogDomain};
    if (!(base > 0.0) || base == 1.0) return {kDomainNan, MathsFault::LogBaseDomain};
    return std::log(x) / std::log(base);
}

MathsResult decimal_log(double x) {
    if (!(x > 0.0)) return {kDomainNan, MathsFault::Log10Domain};
    return std::log(x) * kOneOverLn10;
}

double hyperbolic_sine(double x) {
    return (std::exp(x) - std::exp(-x)) / 2.0;
}

double hyperbolic_cosine(double x) {
    return (std::exp(x) + std::exp(-x)) / 2.0;
}

// A NaN is not >= -20, so it lands on -1.
double hyperbolic_tangent(double x) {
    if (x > kTanhSaturation) return 1.0;
    if (!(x >= -kTanhSaturation)) return -1.0;
    const double e = std::exp(2.0 * x);
    return (e - 1.0) / (e + 1.0);
}

namespace {
constexpr double kInt64Bound = 9223372036854775808.0;
bool fits_int64(double x) {
    return x >= -kInt64Bound && x < kInt64Bound;
}

}  // namespace

double whole_operand(double x) {
    // Whole numbers need no rounding: the common case in loops.
    if (fits_int64(x) && static_cast<double>(static_cast<int64_t>(x)) == x) return x;
    const double r = std::rint(x);
    return std::isnan(r) ? 0.0 : r;
}

double integer_result(double left, double right, bool remainder) {
    if (fits_int64(left) && fits_int64(right)) {
        const auto dividend = static_cast<int64_t>(left);
        const auto divisor = static_cast<int64_t>(right);
        // The one quotient that does not fit saturates; its remainder is 0.
        if (divisor == -1 && dividend == std::numeric_limits<int64_t>::min()) {
            return remainder ? 0.0 : static_cast<double>(std::numeric_limits<int64_t>::max());
        }
        return static_cast<double>(remainder ? dividend % divisor : dividend / divisor);
    }
    const double rest = std::fmod(left, right);
    if (remainder) {
        // An infinite dividend has no remainder: a NaN, written "nan" rather
        // than with the sign bit the hardware leaves on it.
        return std::isnan(rest) ? std::numeric_limits<double>::quiet_NaN() : rest;
    }
    if (!std::isfinite(left) || !std::isfinite(right)) return std::trunc(left / right);
    // left - rest is a whole multiple of right; rounding its quotient undoes the
    // tiny error a plain left / right can carry over a whole number.
    return std::rint((left - rest) / right);
}


}  // namespace mirvel
