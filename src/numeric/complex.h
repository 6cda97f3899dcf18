// Complex arithmetic kernels for the operators (product, quotient, power) and
// the modulus, exponential and logarithm they rest on. The text forms
// ("CPLX:re,im" and "3 - 4i") live with the other Value texts in runtime/value.
#pragma once

#include "runtime/reporter.h"

namespace mirvel {

struct Complex {
    double re = 0.0;
    double im = 0.0;
};

// Two complex values count as equal when both parts differ by less than this.
inline constexpr double kComplexEqualityTolerance = 1e-12;

Complex complex_mul(Complex z, Complex w);
// Smith's method. An exactly zero divisor reports "Division by zero in complex
// arithmetic" (when `reporter` is set) and gives 0 + 0i.
Complex complex_div(Complex z, Complex w, Reporter* reporter);
// Principal value exp(w log z); 0 ^ 0 is 1 and 0 ^ anything else is 0, silently.
Complex complex_pow(Complex z, Complex w, Reporter* reporter);

// Modulus without overflow for large parts.
double complex_abs(Complex z);
Complex complex_exp(Complex z);
// Principal logarithm; log 0 reports "Domain error in CLOG(0)" and gives -inf + 0i.
Complex complex_log(Complex z, Reporter* reporter);

// Tolerant equality of the "=" operator.
bool complex_equal(Complex z, Complex w);

}  // namespace mirvel
