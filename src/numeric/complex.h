// Complex arithmetic: the operator kernels (product, quotient, power) and every
// complex function of the library. Pure arithmetic: a failure is returned in the
// result and the caller prints its message. Also the two text forms: the stored
// "CPLX:re,im" and the display "3 - 4i".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirvel {

struct Complex {
    double re = 0.0;
    double im = 0.0;
};

// A complex result and the failures met while computing it. When both are set,
// the division happened first (CATAN at i divides by zero, then takes log 0).
struct ComplexResult {
    Complex value;
    bool divisionByZero = false;  // a divisor exactly 0 + 0i; that quotient became 0 + 0i
    bool logOfZero = false;       // the logarithm of exactly 0 + 0i; it became -inf + 0i

    ComplexResult() = default;
    ComplexResult(Complex z) : value(z) {}  // NOLINT: a fault-free result
};

// Two complex values count as equal when both parts differ by less than this.
inline constexpr double kComplexEqualityTolerance = 1e-12;

Complex complex_add(Complex z, Complex w);
Complex complex_sub(Complex z, Complex w);
Complex complex_mul(Complex z, Complex w);
// Smith's method; an exactly zero divisor gives 0 + 0i and divisionByZero.
ComplexResult complex_div(Complex z, Complex w);
// Principal value exp(w log z); 0 ^ 0 is 1 and 0 ^ anything else is 0, silently.
Complex complex_pow(Complex z, Complex w);
// Tolerant equality of the "=" operator.
bool complex_equal(Complex z, Complex w);

// Modulus without overflow for large parts.
double complex_abs(Complex z);
// atan2(im, re) in (-pi, pi]: a negative zero imaginary part counts as zero.
double complex_arg(Complex z);
Complex complex_conj(Complex z);
Complex complex_exp(Complex z);
// Principal logarithm; log 0 gives -inf + 0i and logOfZero.
ComplexResult complex_log(Complex z);
ComplexResult complex_log10(Complex z);
// Principal square root: real part never negative, cut along the negative reals.
Complex complex_sqrt(Complex z);
Complex complex_sin(Complex z);
Complex complex_cos(Complex z);
ComplexResult complex_tan(Complex z);
Complex complex_sinh(Complex z);
Complex complex_cosh(Complex z);
ComplexResult complex_tanh(Complex z);
ComplexResult complex_asin(Complex z);
ComplexResult complex_acos(Complex z);
ComplexResult complex_atan(Complex z);

// "CPLX:" then the number texts of the parts, separated by ",".
std::string complex_stored_text(Complex z);
// nullopt unless the text starts with exactly "CPLX:" and has a "," after it.
std::optional<Complex> parse_complex_stored_text(std::string_view text);
// Parts below 1e-15 in magnitude count as 0: "3 + 4i", "3 - i", "-2.5i", "3".
std::string complex_display_text(Complex z);

}  // namespace mirvel
