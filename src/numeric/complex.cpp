// Complex arithmetic. The formulas are written out part by part (no std::complex)
// so that every rounding step is the one the language defines: Smith's quotient
// rounds its ratio and divisor to double before using them, and the inverse
// functions are built from the logarithm and square root below, cuts included.
#include "numeric/complex.h"

#include <cmath>
#include <limits>

#include "numeric/number_text.h"

namespace mirvel {
namespace {

// CLOG10 scales the natural logarithm by this rather than calling log10, so its
// last digit follows that product, like LOG10 does for real numbers.
constexpr double kOneOverLn10 = 0.4342944819032518;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kHalf = 0.5;
// Parts smaller than this are shown as 0, so (1 + 1i) ^ 2 displays as 2i.
constexpr double kComplexDisplayThreshold = 1e-15;

// Carries the faults of an earlier step into a later one.
ComplexResult with_faults(const ComplexResult& from, Complex value) {
    ComplexResult out = from;
    out.value = value;
    return out;
}

}  // namespace

Complex complex_add(Complex z, Complex w) {
    return {z.re + w.re, z.im + w.im};
}

Complex complex_sub(Complex z, Complex w) {
    return {z.re - w.re, z.im - w.im};
}

Complex complex_mul(Complex z, Complex w) {
    return {w.re * z.re - w.im * z.im, z.re * w.im + w.re * z.im};
}

ComplexResult complex_div(Complex z, Complex w) {
    const double a = z.re, b = z.im, g = w.re, h = w.im;
    if (g == 0 && h == 0) {
        ComplexResult zero;
        zero.divisionByZero = true;
        return zero;
    }
    // Dividing by the larger part keeps the ratio at most 1 in magnitude, so
    // neither the ratio nor the divisor overflows for large parts.
    if (std::fabs(g) >= std::fabs(h)) {
        const double s = h / g;
        const double n = g + h * s;
        return Complex{(a + b * s) / n, (b - a * s) / n};
    }
    const double s = g / h;
    const double n = h + g * s;
    return Complex{(a * s + b) / n, (b * s - a) / n};
}

Complex complex_pow(Complex z, Complex w) {
    // The logarithm of 0 does not exist; 0 ^ w is settled here without a message,
    // also for negative and complex exponents.
    if (z.re == 0 && z.im == 0) {
        if (w.re == 0 && w.im == 0) return {1.0, 0.0};
        return {};
    }
    return complex_exp(complex_mul(w, complex_log(z).value));
}

bool complex_equal(Complex z, Complex w) {
    return std::fabs(z.re - w.re) < kComplexEqualityTolerance &&
           std::fabs(z.im - w.im) < kComplexEqualityTolerance;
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

double complex_arg(Complex z) {
    // Adding +0 turns -0 into +0, so conj(-1) has the argument pi, not -pi.
    return std::atan2(z.im + 0.0, z.re);
}

Complex complex_conj(Complex z) {
    return {z.re, -z.im};
}

Complex complex_exp(Complex z) {
    const double scale = std::exp(z.re);
    return {scale * std::cos(z.im), scale * std::sin(z.im)};
}

ComplexResult complex_log(Complex z) {
    if (z.re == 0 && z.im == 0) {
        ComplexResult out(Complex{-std::numeric_limits<double>::infinity(), 0.0});
        out.logOfZero = true;
        return out;
    }
    return Complex{std::log(complex_abs(z)), std::atan2(z.im, z.re)};
}

ComplexResult complex_log10(Complex z) {
    const ComplexResult l = complex_log(z);
    return with_faults(l, {l.value.re * kOneOverLn10, l.value.im * kOneOverLn10});
}

Complex complex_sqrt(Complex z) {
    const double a = z.re, b = z.im;
    const double r = complex_abs(z);
    if (r == 0) return {};
    if (a >= 0) {
        const double t = std::sqrt(kHalf * (r + a));
        return {t, b * kHalf / t};
    }
    const double t = std::sqrt(kHalf * (r - a));
    return {std::fabs(b) * kHalf / t, b >= 0 ? t : -t};
}

Complex complex_sin(Complex z) {
    const double ep = std::exp(z.im), em = std::exp(-z.im);
    return {std::sin(z.re) * (em + ep) * kHalf, std::cos(z.re) * (ep - em) * kHalf};
}

Complex complex_cos(Complex z) {
    const double ep = std::exp(z.im), em = std::exp(-z.im);
    return {std::cos(z.re) * (em + ep) * kHalf, -(std::sin(z.re) * (ep - em) * kHalf)};
}

ComplexResult complex_tan(Complex z) {
    return complex_div(complex_sin(z), complex_cos(z));
}

Complex complex_sinh(Complex z) {
    const double fp = std::exp(z.re), fm = std::exp(-z.re);
    return {(fp - fm) * std::cos(z.im) * kHalf, (fp + fm) * std::sin(z.im) * kHalf};
}

Complex complex_cosh(Complex z) {
    const double fp = std::exp(z.re), fm = std::exp(-z.re);
    return {(fp + fm) * std::cos(z.im) * kHalf, (fp - fm) * std::sin(z.im) * kHalf};
}

ComplexResult complex_tanh(Complex z) {
    return complex_div(complex_sinh(z), complex_cosh(z));
}

// -i log(iz + sqrt(1 - z^2)).
ComplexResult complex_asin(Complex z) {
    const Complex s = complex_sqrt(complex_sub({1.0, 0.0}, complex_mul(z, z)));
    const ComplexResult l = complex_log({s.re - z.im, s.im + z.re});
    return with_faults(l, {l.value.im, -l.value.re});
}

ComplexResult complex_acos(Complex z) {
    const ComplexResult a = complex_asin(z);
    return with_faults(a, {kHalfPi - a.value.re, -a.value.im});
}

// (i/2) log((1 - iz) / (1 + iz)).
ComplexResult complex_atan(Complex z) {
    const ComplexResult q = complex_div({1.0 + z.im, -z.re}, {1.0 - z.im, z.re});
    const ComplexResult l = complex_log(q.value);
    ComplexResult out(Complex{-kHalf * l.value.im, kHalf * l.value.re});
    out.divisionByZero = q.divisionByZero;
    out.logOfZero = l.logOfZero;
    return out;
}

std::string complex_stored_text(Complex z) {
    return "CPLX:" + number_text(z.re) + "," + number_text(z.im);
}

std::optional<Complex> parse_complex_stored_text(std::string_view text) {
    if (text.size() < 5 || text.substr(0, 5) != "CPLX:") return std::nullopt;
    const std::string_view rest = text.substr(5);
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    return Complex{parse_number(rest.substr(0, comma)), parse_number(rest.substr(comma + 1))};
}

std::string complex_display_text(Complex z) {
    const double r = std::fabs(z.re) < kComplexDisplayThreshold ? 0.0 : z.re;
    const double m = std::fabs(z.im) < kComplexDisplayThreshold ? 0.0 : z.im;
    if (m == 0) return number_text(r);
    const std::string t = m == 1 ? "i" : m == -1 ? "-i" : number_text(m) + "i";
    if (r == 0) return t;
    if (m > 0) return number_text(r) + " + " + t;
    const std::string u = m == -1 ? "i" : number_text(std::fabs(m)) + "i";
    return number_text(r) + " - " + u;
}

}  // namespace mirvel
