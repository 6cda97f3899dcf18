// Exact rationals. Numerators and denominators wrap like two's complement on
// overflow; the wrapping is done in unsigned arithmetic so it is well defined.
#include "numeric/rational.h"

#include <cmath>
#include <cstdlib>

#include "runtime/value.h"

namespace mirvel {
namespace {

// Denominators above this end the continued-fraction expansion.
constexpr int64_t kMaxFractionDenominator = 1000000000;
// The expansion stops after this many terms.
constexpr int kMaxFractionTerms = 64;

int64_t wrap_add(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int64_t wrap_sub(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
int64_t wrap_mul(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
int64_t wrap_neg(int64_t a) { return static_cast<int64_t>(0 - static_cast<uint64_t>(a)); }

uint64_t magnitude(int64_t a) {
    return a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
}

uint64_t gcd_u64(uint64_t a, uint64_t b) {
    while (b != 0) {
        uint64_t t = a % b;
        a = b;
        b = t;
    }
    return a == 0 ? 1 : a;
}

// Division that cannot trap: INT64_MIN / -1 wraps to INT64_MIN.
int64_t safe_div(int64_t a, int64_t b) {
    if (b == -1) return wrap_neg(a);
    return a / b;
}

int64_t gcd_signed(int64_t a, int64_t b) {
    uint64_t g = gcd_u64(magnitude(a), magnitude(b));
    // A gcd of 2^63 only arises from INT64_MIN; keep it representable.
    return g > static_cast<uint64_t>(INT64_MAX) ? 1 : static_cast<int64_t>(g);
}

}  // namespace

Rational normalise(Rational r, Reporter* reporter) {
    if (r.den == 0) {
        if (reporter) reporter->report("Division by zero in rational number (denominator = 0)");
        return {0, 1};
    }
    if (r.num == 0) r.den = 1;
    if (r.den < 0) {
        r.num = wrap_neg(r.num);
        r.den = wrap_neg(r.den);
    }
    uint64_t g = gcd_u64(magnitude(r.num), magnitude(r.den));
    if (g >= 2) {
        // Dividing the magnitudes keeps INT64_MIN well defined.
        bool negative_num = r.num < 0;
        bool negative_den = r.den < 0;
        uint64_t n = magnitude(r.num) / g;
        uint64_t d = magnitude(r.den) / g;
        r.num = negative_num ? wrap_neg(static_cast<int64_t>(n)) : static_cast<int64_t>(n);
        r.den = negative_den ? wrap_neg(static_cast<int64_t>(d)) : static_cast<int64_t>(d);
    }
    return r;
}

Rational rational_from_double(double x) {
    if (x == 0 || std::isnan(x)) return {0, 1};
    double e = std::fabs(x);
    int64_t h1 = 1, k1 = 0, h2 = 0, k2 = 1;
    double f = e;
    int terms = 1;
    for (;;) {
        int64_t a = saturate_to_int64(std::trunc(f));
        int64_t k = wrap_add(wrap_mul(a, k1), k2);
        if (k > kMaxFractionDenominator) break;
        int64_t h = wrap_add(wrap_mul(a, h1), h2);
        h2 = h1;
        k2 = k1;
        h1 = h;
        k1 = k;
        if (std::fabs(e - static_cast<double>(h) / static_cast<double>(k)) <=
            1e-12 * std::max(e, 1.0))
            break;
        double r = f - static_cast<double>(a);
        if (r <= 1e-15) break;
        f = 1 / r;
        if (++terms > kMaxFractionTerms) break;
    }
    Rational out{x < 0 ? wrap_neg(h1) : h1, k1};
    return normalise(out, nullptr);
}

double rational_value(Rational r) {
    return static_cast<double>(static_cast<long double>(r.num) / static_cast<long double>(r.den));
}

Rational rational_add(Rational a, Rational b, Reporter* reporter) {
    int64_t g = gcd_signed(a.den, b.den);
    int64_t num = wrap_add(wrap_mul(a.num, safe_div(b.den, g)), wrap_mul(b.num, safe_div(a.den, g)));
    int64_t den = wrap_mul(b.den, safe_div(a.den, g));
    return normalise({num, den}, reporter);
}

Rational rational_sub(Rational a, Rational b, Reporter* reporter) {
    int64_t g = gcd_signed(a.den, b.den);
    int64_t num = wrap_sub(wrap_mul(a.num, safe_div(b.den, g)), wrap_mul(b.num, safe_div(a.den, g)));
    int64_t den = wrap_mul(b.den, safe_div(a.den, g));
    return normalise({num, den}, reporter);
}

Rational rational_mul(Rational a, Rational b, Reporter* reporter) {
    int64_t g1 = gcd_signed(a.num, b.den);
    int64_t g2 = gcd_signed(b.num, a.den);
    int64_t num = wrap_mul(safe_div(a.num, g1), safe_div(b.num, g2));
    int64_t den = wrap_mul(safe_div(a.den, g2), safe_div(b.den, g1));
    return normalise({num, den}, reporter);
}

Rational rational_div(Rational a, Rational b, Reporter* reporter) {
    if (b.num == 0) {
        if (reporter) reporter->report("Division by zero in rational arithmetic");
        return {0, 1};
    }
    return rational_mul(a, Rational{b.den, b.num}, reporter);
}

Rational rational_pow(Rational a, int64_t e, Reporter* reporter) {
    if (e == 0) return {1, 1};
    uint64_t exponent;
    if (e < 0) {
        if (a.num == 0) {
            if (reporter) reporter->report("Division by zero in negative rational power");
            return {0, 1};
        }
        a = Rational{a.den, a.num};
        exponent = magnitude(e);
    } else {
        exponent = static_cast<uint64_t>(e);
    }
    a = normalise(a, reporter);
    int64_t num = 1, den = 1;
    int64_t base_num = a.num, base_den = a.den;
    while (exponent != 0) {
        if (exponent & 1) {
            num = wrap_mul(num, base_num);
            den = wrap_mul(den, base_den);
        }
        exponent >>= 1;
        if (exponent != 0) {
            base_num = wrap_mul(base_num, base_num);
            base_den = wrap_mul(base_den, base_den);
        }
    }
    return normalise({num, den}, reporter);
}

int rational_compare(Rational a, Rational b) {
    long double left = static_cast<long double>(a.num) * static_cast<long double>(b.den);
    long double right = static_cast<long double>(b.num) * static_cast<long double>(a.den);
    if (left < right) return -1;
    if (left > right) return 1;
    return 0;
}

std::string rational_stored_text(Rational r) {
    r = normalise(r, nullptr);
    return "RAT:" + std::to_string(r.num) + "/" + std::to_string(r.den);
}

std::optional<Rational> parse_rational_stored_text(std::string_view text, Reporter* reporter) {
    if (text.size() < 4 || text.substr(0, 4) != "RAT:") return std::nullopt;
    std::string_view rest = text.substr(4);
    size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    double n = std::nearbyint(parse_number(rest.substr(0, slash)));
    double d = std::nearbyint(parse_number(rest.substr(slash + 1)));
    return normalise({saturate_to_int64(n), saturate_to_int64(d)}, reporter);
}

std::string rational_display_text(Rational r) {
    r = normalise(r, nullptr);
    if (r.den == 1) return std::to_string(r.num);
    return std::to_string(r.num) + "/" + std::to_string(r.den);
}

}  // namespace mirvel
