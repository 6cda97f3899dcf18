// Exact rationals: two signed 64-bit integers in normal form (den > 0, lowest
// terms, zero is 0/1). Pure arithmetic: a failure is returned in the result and
// the caller prints its message.
//
// Results are computed with 128-bit intermediates and reduced before they are
// narrowed, so a result that fits in 64 bits after reduction is always exact;
// one that does not is never wrapped: it comes back as an overflow together with
// the plain number nearest the exact result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirvel {

struct Rational {
    int64_t num = 0;
    int64_t den = 1;
};

enum class RationalFault : uint8_t {
    None,
    ZeroDenominator,      // a denominator of 0 met by normalisation
    DivisionByZero,       // division by a rational zero
    NegativePowerOfZero,  // 0 raised to a negative power
    Overflow,             // the exact result does not fit in 64 bits
};

struct RationalResult {
    Rational value;  // normal form; 0/1 after any fault
    RationalFault fault = RationalFault::None;
    double nearest = 0.0;  // with Overflow: the plain number nearest the exact result

    RationalResult() = default;
    RationalResult(Rational r) : value(r) {}  // NOLINT: a fault-free result
};

// Normal form of any pair.
RationalResult normalise(Rational r);
// Continued-fraction expansion with denominators up to 1e9. Magnitudes of 2^63
// and more (and infinities) overflow, with the number itself as the nearest.
RationalResult rational_from_double(double x);
// n / d with both rounded to the nearest integers (halves to even), normalised.
RationalResult rational_from_integers(double n, double d);
// The quotient in extended precision, rounded to double.
double rational_value(Rational r);

RationalResult rational_add(Rational a, Rational b);
RationalResult rational_sub(Rational a, Rational b);
RationalResult rational_mul(Rational a, Rational b);
RationalResult rational_div(Rational a, Rational b);
RationalResult rational_pow(Rational a, int64_t e);
// |a|; only -2^63 / d overflows.
RationalResult rational_abs(Rational a);
// The reciprocal, normalised: 0 has a zero denominator.
RationalResult rational_inverse(Rational a);

// Normal forms equal.
bool rational_equal(Rational a, Rational b);
// Sign of n1 d2 - n2 d1, both products formed in extended precision: -1, 0 or 1.
int rational_compare(Rational a, Rational b);

// "RAT:n/d".
std::string rational_stored_text(Rational r);
// nullopt unless the text starts with exactly "RAT:" and has a "/" after it;
// otherwise both parts rounded to the nearest integers (halves to even) and
// normalised, which can fail like rational_from_integers.
std::optional<RationalResult> parse_rational_stored_text(std::string_view text);
// "n/d", or "n" when the denominator is 1.
std::string rational_display_text(Rational r);

}  // namespace mirvel
