// Exact rationals: two signed 64-bit integers in normal form (den > 0, lowest
// terms, zero is 0/1). Arithmetic wraps on overflow like two's complement.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/reporter.h"

namespace mirvel {

struct Rational {
    int64_t num = 0;
    int64_t den = 1;
};

// Messages ("Division by zero in rational ...") go to the reporter; nullptr
// silences them.
// Normal form; a zero denominator reports and gives 0/1.
Rational normalise(Rational r, Reporter* reporter);
// Continued-fraction expansion with denominators up to 1e9.
Rational rational_from_double(double x);
double rational_value(Rational r);  // quotient in extended precision

Rational rational_add(Rational a, Rational b, Reporter* reporter);
Rational rational_sub(Rational a, Rational b, Reporter* reporter);
Rational rational_mul(Rational a, Rational b, Reporter* reporter);
Rational rational_div(Rational a, Rational b, Reporter* reporter);
Rational rational_pow(Rational a, int64_t e, Reporter* reporter);
// Sign of a*d2 - b*d1 compared in extended precision: -1, 0 or 1.
int rational_compare(Rational a, Rational b);

// "RAT:n/d".
std::string rational_stored_text(Rational r);
// nullopt unless the text starts with "RAT:" and has a "/" after it.
std::optional<Rational> parse_rational_stored_text(std::string_view text,
                                                   Reporter* reporter);
// "n/d", or "n" when the denominator is 1.
std::string rational_display_text(Rational r);

}  // namespace mirvel
