// Scalar maths: the real-valued built-ins (ABS to TANH, ROUND, REMAINDER, the
// logarithms) and the rounding rules FORMAT$ shares with ROUND.
#pragma once

#include <cstdint>

namespace mirvel {

// x truncated towards zero (IEEE: FIX(-0.5) is -0).
double fix_part(double x);
// 1, -1 or 0; a NaN comes back unchanged.
double sign_of(double x);
// x rounded half away from zero to `decimals` places: fix(x * 10^d + 0.5 * sgn(x)) / 10^d,
// with no decimal correction (1.005 to two places gives 1). Zero or fewer decimals give
// the nearest integer, never tens or hundreds.
double round_half_away(double x, int32_t decimals);

}  // namespace mirvel
