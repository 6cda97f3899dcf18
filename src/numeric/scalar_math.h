// Scalar maths: the real-valued functions behind ABS to TANH, ROUND, REMAINDER
// and the logarithms, and the rounding rules FORMAT$ shares with ROUND. Pure
// arithmetic: a domain error is returned with the function's fallback value and
// the caller prints its message.
#pragma once

#include <cstdint>

namespace mirvel {

enum class MathsFault : uint8_t {
    None,
    SqrtNegative,     // SQR/SQRT of a negative number or NaN
    RemainderByZero,  // REMAINDER by 0 or NaN
    AsinDomain,       // ASIN outside [-1, 1] or NaN
    AcosDomain,       // ACOS outside [-1, 1] or NaN
    LogDomain,        // LOG/LN of x <= 0 or NaN
    LogBaseDomain,    // LOG with a base <= 0, 1 or NaN
    Log10Domain,      // LOG10 of x <= 0 or NaN
};

// A value and the domain error met computing it (the value is then the fallback).
struct MathsResult {
    double value = 0.0;
    MathsFault fault = MathsFault::None;

    MathsResult() = default;
    MathsResult(double v) : value(v) {}  // NOLINT: a fault-free result
    MathsResult(double v, MathsFault f) : value(v), fault(f) {}
};

// The operand of \ and MOD: rounded to the nearest whole number, NaN to 0.
double whole_operand(double x);
// left \ right (or left MOD right when `remainder`) of two whole operands, the
// divisor not 0: exact in 64 bits where both fit, in doubles otherwise.
double integer_result(double left, double right, bool remainder);

// x truncated towards zero (IEEE: FIX(-0.5) is -0).
double fix_part(double x);
// 1, -1 or 0; a NaN comes back unchanged.
double sign_of(double x);
// floor(x) plus one when that lies below x, so CEIL(-0.5) is 0, not -0.
double ceiling(double x);
// x rounded half away from zero to `decimals` places: fix(x * 10^d + 0.5 * sgn(x)) / 10^d,
// with no decimal correction (1.005 to two places gives 1). Zero or fewer decimals give
// the nearest integer, never tens or hundreds.
double round_half_away(double x, int32_t decimals);

// Square root; a negative x or NaN falls back to 0.
MathsResult square_root(double x);
// Truncated remainder with the sign of a, on the real operands.
MathsResult truncated_remainder(double a, double b);
// atan2(x, sqrt(1 - x*x)) and atan2(sqrt(1 - x*x), x) on [-1, 1].
MathsResult arc_sine(double x);
MathsResult arc_cosine(double x);
// Natural logarithm; the base form is ln(x) / ln(base).
MathsResult natural_log(double x);
MathsResult log_to_base(double x, double base);
// ln(x) times 1 / ln 10.
MathsResult decimal_log(double x);
// From the two exponentials; they overflow to infinities silently.
double hyperbolic_sine(double x);
double hyperbolic_cosine(double x);
// Exactly 1 beyond 20 and -1 below -20 (a NaN also gives -1).
double hyperbolic_tangent(double x);

}  // namespace mirvel
