// Complex arithmetic. The formulas are written out part by part (no std::complex)
// so that every rounding step is the one the language defines: Smith's quotient
// rounds its ratio and divisor to double before using them.
#include "numeric/complex.h"

#include <cmath>
#include <limits>

namespace mirvel {

Complex complex_mul(Complex z, Complex w) {
    return {w.re * z.re - w.im * z.im, z.re * w.im + w.re * z.im};
}

Complex complex_div(Complex z, Complex w, Reporter* reporter) {
    const double a = z.re, b = z.im, g = w.re, h = w.im;
    if (g == 0 && h == 0) {
        if (reporter) reporter->report("Division by zero in complex arithmetic");
        return {};
    }
    // Dividing by the larger part keeps the ratio at most 1 in magnitude, so
    // neither the ratio nor the divisor overflows for large parts.
    if (std::fabs(g) >= std::fabs(h)) {
        const double s = h / g;
        const double n = g + h * s;
        return {(a + b * s) / n, (b - a * s) / n};
    }
    const double s = g / h;
    const double n = h + g * s;
    return {(a * s + b) / n, (b * s - a) / n};
}

double complex_abs(Complex z) {
    const double p = std::fabs(z.re), q = std::fabs(z.im);
    if (p == 0) return q;
    if (q == 0) return p;
    if (p >= q) {
        const double t = q / p;
        return p * std::sqrt(1 + t * t);
    }
    const double t = p / q;
    return q * std::sqrt(t * t + 1);
}

Complex complex_exp(Complex z) {
    const double scale = std::exp(z.re);
    return {scale * std::cos(z.im), scale * std::sin(z.im)};
}

Complex complex_log(Complex z, Reporter* reporter) {
    if (z.re == 0 && z.im == 0) {
        if (reporter) reporter->report("Domain error in CLOG(0)");
        return {-std::numeric_limits<double>::infinity(), 0.0};
    }
    return {std::log(complex_abs(z)), std::atan2(z.im, z.re)};
}

Complex complex_pow(Complex z, Complex w, Reporter* reporter) {
    // The logarithm of 0 does not exist; 0 ^ w is settled here without a message,
    // also for negative and complex exponents.
    if (z.re == 0 && z.im == 0) {
        if (w.re == 0 && w.im == 0) return {1.0, 0.0};
        return {};
    }
    return complex_exp(complex_mul(w, complex_log(z, reporter)));
}

bool complex_equal(Complex z, Complex w) {
    return std::fabs(z.re - w.re) < kComplexEqualityTolerance &&
           std::fabs(z.im - w.im) < kComplexEqualityTolerance;
}

}  // namespace mirvel
