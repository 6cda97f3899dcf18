// Exact rationals. Every operation forms its numerator and denominator in
// 128 bits (a product of two 64-bit magnitudes needs at most 126), reduces
// them, and only then narrows to 64 bits; what still does not fit is reported
// as an overflow instead of being wrapped.
#include "numeric/rational.h"

#include <cmath>
#include <limits>

#include "numeric/number_text.h"

namespace mirvel {
namespace {

using Wide = __int128;
using WideMagnitude = unsigned __int128;

// Denominators above this end the continued-fraction expansion.
constexpr int64_t kMaxFractionDenominator = 1000000000;
// The expansion stops after this many terms.
constexpr int kMaxFractionTerms = 64;
// An expansion term is close enough once within this share of max(|x|, 1).
constexpr double kFractionTolerance = 1e-12;
// A remainder this small ends the expansion: the next term would be noise.
constexpr double kFractionRemainderFloor = 1e-15;
// 2^63: doubles at or beyond it have no 64-bit integer part.
constexpr double kTwoTo63 = 9223372036854775808.0;
// 2^127: doubles below it round to integers that fit in 128 bits.
constexpr double kTwoTo127 = 170141183460469231731687303715884105728.0;
constexpr WideMagnitude kTwoTo63Wide = static_cast<WideMagnitude>(1) << 63;

constexpr Wide kInt64Max = std::numeric_limits<int64_t>::max();
constexpr Wide kInt64Min = std::numeric_limits<int64_t>::min();

// Above -2^63 and up to 2^63 - 1: the magnitude, and every divisor of it, fits in 63 bits.
bool fits_int63(Wide a) {
    return a > kInt64Min && a <= kInt64Max;
}

WideMagnitude magnitude(Wide a) {
    return a < 0 ? static_cast<WideMagnitude>(0) - static_cast<WideMagnitude>(a)
                 : static_cast<WideMagnitude>(a);
}

// Euclid's. A 1 (a whole number's denominator) answers at once, and once both
// fit in 32 bits the steps use the much faster 32-bit division.
uint64_t gcd_u64(uint64_t a, uint64_t b) {
    if (a == 1 || b == 1) return 1;
    while (b != 0) {
        if (((a | b) >> 32) == 0) {
            auto x = static_cast<uint32_t>(a);
            auto y = static_cast<uint32_t>(b);
            while (y != 0) {
                const uint32_t t = x % y;
                x = y;
                y = t;
            }
            return x;
        }
        const uint64_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// gcd of 0 and 0 is taken as 1. Operands that fit in 64 bits (the usual case)
// avoid the slower 128-bit remainder.
WideMagnitude gcd_wide(WideMagnitude a, WideMagnitude b) {
    while ((a >> 64) != 0 || (b >> 64) != 0) {
        if (b == 0) return a;
        const WideMagnitude t = a % b;
        a = b;
        b = t;
    }
    const uint64_t g = gcd_u64(static_cast<uint64_t>(a), static_cast<uint64_t>(b));
    return g == 0 ? 1 : g;
}

RationalResult fault(RationalFault f) {
    RationalResult r;
    r.fault = f;
    return r;
}

RationalResult overflow(double nearest) {
    RationalResult r = fault(RationalFault::Overflow);
    r.nearest = nearest;
    return r;
}

// Normal form of a wide pair whose magnitudes are below 2^127, narrowed to 64
// bits when it fits.
RationalResult normalise_wide(Wide num, Wide den) {
    if (den == 0) return fault(RationalFault::ZeroDenominator);
    if (num == 0) return Rational{0, 1};
    const bool negative = (num < 0) != (den < 0);
    WideMagnitude n = magnitude(num);
    WideMagnitude d = magnitude(den);
    if ((n >> 64) == 0 && (d >> 64) == 0) {
        // Both fit in 64 bits, the usual case: reduce without 128-bit division.
        auto n64 = static_cast<uint64_t>(n);
        auto d64 = static_cast<uint64_t>(d);
        const uint64_t g = gcd_u64(n64, d64);
        if (g != 1) {
            n = n64 / g;
            d = d64 / g;
        }
    } else {
        const WideMagnitude g = gcd_wide(n, d);
        n /= g;
        d /= g;
    }
    // The numerator may reach -2^63, the denominator only 2^63 - 1.
    if (d > static_cast<WideMagnitude>(kInt64Max) ||
        n > (negative ? kTwoTo63Wide : static_cast<WideMagnitude>(kInt64Max))) {
        const long double q = static_cast<long double>(n) / static_cast<long double>(d);
        return overflow(static_cast<double>(negative ? -q : q));
    }
    const Wide signed_num = negative ? -static_cast<Wide>(n) : static_cast<Wide>(n);
    return Rational{static_cast<int64_t>(signed_num), static_cast<int64_t>(d)};
}

// n1/d1 times n2/d2 with the cross factors removed first, as the exact product
// of small fractions then never needs the wide reduction.
RationalResult multiply_wide(Wide n1, Wide d1, Wide n2, Wide d2) {
    if (fits_int63(n1) && fits_int63(d1) && fits_int63(n2) && fits_int63(d2)) {
        // The usual case: the cross factors come out with 64-bit divisions.
        const auto a = static_cast<int64_t>(n1), b = static_cast<int64_t>(d1);
        const auto c = static_cast<int64_t>(n2), d = static_cast<int64_t>(d2);
        const auto g1 = static_cast<int64_t>(gcd_wide(magnitude(a), magnitude(d)));
        const auto g2 = static_cast<int64_t>(gcd_wide(magnitude(c), magnitude(b)));
        return normalise_wide(static_cast<Wide>(a / g1) * (c / g2),
                              static_cast<Wide>(b / g2) * (d / g1));
    }
    const auto g1 = static_cast<Wide>(gcd_wide(magnitude(n1), magnitude(d2)));
    const auto g2 = static_cast<Wide>(gcd_wide(magnitude(n2), magnitude(d1)));
    return normalise_wide((n1 / g1) * (n2 / g2), (d1 / g2) * (d2 / g1));
}

RationalResult add_or_subtract(Rational a, Rational b, bool subtract) {
    const auto g = static_cast<int64_t>(
        gcd_wide(static_cast<WideMagnitude>(a.den), static_cast<WideMagnitude>(b.den)));
    const Wide left = static_cast<Wide>(a.num) * (b.den / g);
    const Wide right = static_cast<Wide>(b.num) * (a.den / g);
    return normalise_wide(subtract ? left - right : left + right,
                          static_cast<Wide>(b.den) * (a.den / g));
}

// The double nearest integer, halves to even; NaN counts as 0.
double nearest_integer(double x) {
    return std::isnan(x) ? 0.0 : std::nearbyint(x);
}

}  // namespace

RationalResult normalise(Rational r) {
    return normalise_wide(r.num, r.den);
}

RationalResult rational_from_double(double x) {
    if (x == 0 || std::isnan(x)) return Rational{0, 1};
    const double e = std::fabs(x);
    if (!(e < kTwoTo63)) return overflow(x);
    // A whole number is its own first convergent: n/1.
    if (static_cast<double>(static_cast<int64_t>(e)) == e)
        return Rational{static_cast<int64_t>(x), 1};
    // Convergents h/k: (h1, k1) the latest, (h2, k2) the one before.
    Wide h1 = 1, k1 = 0, h2 = 0, k2 = 1;
    double f = e;
    int terms = 1;
    for (;;) {
        const auto a = static_cast<Wide>(static_cast<int64_t>(std::trunc(f)));
        const Wide k = a * k1 + k2;
        if (k > kMaxFractionDenominator) break;
        const Wide h = a * h1 + h2;
        // A numerator past 64 bits is far below the precision of x; keep the last one.
        if (h > kInt64Max) break;
        h2 = h1;
        k2 = k1;
        h1 = h;
        k1 = k;
        if (std::fabs(e - static_cast<double>(h) / static_cast<double>(k)) <=
            kFractionTolerance * std::max(e, 1.0))
            break;
        const double r = f - static_cast<double>(a);
        if (r <= kFractionRemainderFloor) break;
        f = 1 / r;
        if (++terms > kMaxFractionTerms) break;
    }
    return normalise_wide(x < 0 ? -h1 : h1, k1);
}

RationalResult rational_from_integers(double n, double d) {
    n = nearest_integer(n);
    d = nearest_integer(d);
    if (d == 0) return fault(RationalFault::ZeroDenominator);
    if (!(std::fabs(n) < kTwoTo127) || !(std::fabs(d) < kTwoTo127)) {
        return overflow(static_cast<double>(static_cast<long double>(n) / d));
    }
    return normalise_wide(static_cast<Wide>(n), static_cast<Wide>(d));
}

double rational_value(Rational r) {
    return static_cast<double>(static_cast<long double>(r.num) / static_cast<long double>(r.den));
}

RationalResult rational_add(Rational a, Rational b) {
    return add_or_subtract(a, b, false);
}

RationalResult rational_sub(Rational a, Rational b) {
    return add_or_subtract(a, b, true);
}

RationalResult rational_mul(Rational a, Rational b) {
    return multiply_wide(a.num, a.den, b.num, b.den);
}

RationalResult rational_div(Rational a, Rational b) {
    if (b.num == 0) return fault(RationalFault::DivisionByZero);
    // The reciprocal's sign is settled by the final normalisation.
    return multiply_wide(a.num, a.den, b.den, b.num);
}

RationalResult rational_pow(Rational a, int64_t e) {
    if (e == 0) return Rational{1, 1};
    Wide n = a.num, d = a.den;
    uint64_t exponent = 0;
    if (e < 0) {
        if (a.num == 0) return fault(RationalFault::NegativePowerOfZero);
        n = a.den;
        d = a.num;
        exponent = 0 - static_cast<uint64_t>(e);
    } else {
        exponent = static_cast<uint64_t>(e);
    }
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const auto g = static_cast<Wide>(gcd_wide(magnitude(n), magnitude(d)));
    n /= g;
    d /= g;
    // Numerator and denominator are coprime, and so are their powers: no
    // reduction can bring a power back into range. Every factor and square the
    // loop forms divides the final power, so once one passes 2^63 the result
    // cannot fit either.
    const uint64_t full_exponent = exponent;
    Wide rn = 1, rd = 1;
    bool too_big = false;
    while (exponent != 0 && !too_big) {
        if (exponent & 1) {
            rn *= n;
            rd *= d;
        }
        exponent >>= 1;
        if (exponent != 0) {
            n *= n;
            d *= d;
        }
        too_big = magnitude(rn) > kTwoTo63Wide || magnitude(rd) > kTwoTo63Wide ||
                  magnitude(n) > kTwoTo63Wide || magnitude(d) > kTwoTo63Wide;
    }
    if (too_big) {
        const long double base = static_cast<long double>(a.num) / static_cast<long double>(a.den);
        const long double power = std::pow(base, static_cast<long double>(full_exponent));
        return overflow(static_cast<double>(e < 0 ? 1.0L / power : power));
    }
    return normalise_wide(rn, rd);
}

RationalResult rational_abs(Rational a) {
    return normalise_wide(a.num < 0 ? -static_cast<Wide>(a.num) : a.num, a.den);
}

RationalResult rational_inverse(Rational a) {
    return normalise_wide(a.den, a.num);
}

bool rational_equal(Rational a, Rational b) {
    return a.num == b.num && a.den == b.den;
}

int rational_compare(Rational a, Rational b) {
    const long double left = static_cast<long double>(a.num) * static_cast<long double>(b.den);
    const long double right = static_cast<long double>(b.num) * static_cast<long double>(a.den);
    if (left < right) return -1;
    if (left > right) return 1;
    return 0;
}

std::string rational_stored_text(Rational r) {
    const RationalResult n = normalise(r);
    if (n.fault == RationalFault::None) r = n.value;
    return "RAT:" + std::to_string(r.num) + "/" + std::to_string(r.den);
}

std::optional<RationalResult> parse_rational_stored_text(std::string_view text) {
    if (text.size() < 4 || text.substr(0, 4) != "RAT:") return std::nullopt;
    const std::string_view rest = text.substr(4);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    return rational_from_integers(parse_number(rest.substr(0, slash)),
                                  parse_number(rest.substr(slash + 1)));
}

std::string rational_display_text(Rational r) {
    const RationalResult n = normalise(r);
    if (n.fault == RationalFault::None) r = n.value;
    if (r.den == 1) return std::to_string(r.num);
    return std::to_string(r.num) + "/" + std::to_string(r.den);
}

}  // namespace mirvel
