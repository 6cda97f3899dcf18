// Complex kernels against an independent reference: the expected values of
// the tables were computed once with Python's cmath and are stored here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "numeric/complex.h"

using namespace mirvel;

namespace {

// Within a few units in the last place of the larger of 1 and the expected part.
void expect_close(Complex actual, Complex expected, std::string_view what) {
    const double scale_re = std::max(1.0, std::fabs(expected.re));
    const double scale_im = std::max(1.0, std::fabs(expected.im));
    EXPECT_NEAR(actual.re, expected.re, 1e-14 * scale_re) << what << " real part";
    EXPECT_NEAR(actual.im, expected.im, 1e-14 * scale_im) << what << " imaginary part";
}

bool no_fault(const ComplexResult& r) {
    return !r.divisionByZero && !r.logOfZero;
}

struct FunctionCase {
    std::string_view name;
    Complex z;
    Complex expected;  // cmath's principal value
};

// clang-format off
constexpr FunctionCase kFunctionCases[] = {
    {"exp", {0.5, 0.25}, {1.5974665191199127, 0.4079001700783598}},
    {"exp", {-1.5, 2.0}, {-0.09285491028402633, 0.2028916804701695}},
    {"exp", {3.0, -4.0}, {-13.128783081462158, 15.200784463067954}},
    {"exp", {-0.75, -0.5}, {0.41454064950578356, -0.22646458896647162}},
    {"log", {0.5, 0.25}, {-0.5815754049028404, 0.4636476090008061}},
    {"log", {-1.5, 2.0}, {0.9162907318741551, 2.214297435588181}},
    {"log", {3.0, -4.0}, {1.6094379124341003, -0.9272952180016122}},
    {"log", {-0.75, -0.5}, {-0.10381968238912226, -2.5535900500422257}},
    {"log10", {0.5, 0.25}, {-0.25257498915995297, 0.20135959813668655}},
    {"log10", {-1.5, 2.0}, {0.3979400086720376, 0.961657157568468}},
    {"log10", {3.0, -4.0}, {0.6989700043360187, -0.4027191962733731}},
    {"log10", {-0.75, -0.5}, {-0.04508831517454401, -1.1090100677763872}},
    {"sqrt", {0.5, 0.25}, {0.7276733451126774, 0.17178037486125622}},
    {"sqrt", {-1.5, 2.0}, {0.7071067811865475, 1.4142135623730951}},
    {"sqrt", {3.0, -4.0}, {2.0, -1.0}},
    {"sqrt", {-0.75, -0.5}, {0.27512526135016874, -0.9086770105119854}},
    {"sin", {0.5, 0.25}, {0.494485780933195, 0.22168816414957482}},
    {"sin", {-1.5, 2.0}, {-3.752771340479298, 0.2565539560904818}},
    {"sin", {3.0, -4.0}, {3.853738037919377, 27.016813258003932}},
    {"sin", {-0.75, -0.5}, {-0.7686335646933926, -0.3812796346521782}},
    {"cos", {0.5, 0.25}, {0.9051501505596068, -0.12110879604381165}},
    {"cos", {-1.5, 2.0}, {0.26612719531354573, 3.6177750739401375}},
    {"cos", {3.0, -4.0}, {-27.034945603074224, 3.851153334811777}},
    {"cos", {-0.75, -0.5}, {0.8250713669946073, -0.35519875789073846}},
    {"tan", {0.5, 0.25}, {0.504500702698564, 0.31242069250258875}},
    {"tan", {-1.5, 2.0}, {-0.005362060922003057, 1.036920282100185}},
    {"tan", {3.0, -4.0}, {-0.0001873462046294784, -0.999355987381473}},
    {"tan", {-0.75, -0.5}, {-0.6180963948062024, -0.7282118012804724}},
    {"sinh", {0.5, 0.25}, {0.504895714387995, 0.2789791283502615}},
    {"sinh", {-1.5, 2.0}, {0.8860929093625314, 2.139040009980677}},
    {"sinh", {3.0, -4.0}, {-6.5481200409110025, 7.61923172032141}},
    {"sinh", {-0.75, -0.5}, {-0.7216508242975646, -0.6207042310780551}},
    {"cosh", {0.5, 0.25}, {1.0925708047319176, 0.12892104172809826}},
    {"cosh", {-1.5, 2.0}, {-0.9789478196465577, -1.936148329510507}},
    {"cosh", {3.0, -4.0}, {-6.580663040551157, 7.581552742746545}},
    {"cosh", {-0.75, -0.5}, {1.1361914738033483, 0.3942396421115833}},
    {"tanh", {0.5, 0.25}, {0.4854872810241353, 0.19805544995134958}},
    {"tanh", {-1.5, 2.0}, {-1.064144399176537, -0.08039101531016819}},
    {"tanh", {3.0, -4.0}, {1.000709536067233, -0.00490825806749606}},
    {"tanh", {-0.75, -0.5}, {-0.7360841705511909, -0.290893461829618}},
    {"asin", {0.5, 0.25}, {0.5016088532755008, 0.28139605624529274}},
    {"asin", {-1.5, 2.0}, {-0.6065115181997547, 1.6224941488715938}},
    {"asin", {3.0, -4.0}, {0.6339838656391766, -2.305509031243477}},
    {"asin", {-0.75, -0.5}, {-0.6822039655834322, -0.6063349998873513}},
    {"acos", {0.5, 0.25}, {1.069187473519396, -0.28139605624529274}},
    {"acos", {-1.5, 2.0}, {2.1773078449946515, -1.6224941488715938}},
    {"acos", {3.0, -4.0}, {0.9368124611557198, 2.305509031243477}},
    {"acos", {-0.75, -0.5}, {2.2530002923783288, 0.6063349998873513}},
    {"atan", {0.5, 0.25}, {0.4842544903299662, 0.20058661813123432}},
    {"atan", {-1.5, 2.0}, {-1.311223269671635, 0.3104282830771958}},
    {"atan", {3.0, -4.0}, {1.4483069952314644, -0.15899719167999918}},
    {"atan", {-0.75, -0.5}, {-0.7232206661240675, -0.3104282830771958}},
};
// clang-format on

ComplexResult apply(std::string_view name, Complex z) {
    if (name == "exp") return complex_exp(z);
    if (name == "log") return complex_log(z);
    if (name == "log10") return complex_log10(z);
    if (name == "sqrt") return complex_sqrt(z);
    if (name == "sin") return complex_sin(z);
    if (name == "cos") return complex_cos(z);
    if (name == "tan") return complex_tan(z);
    if (name == "sinh") return complex_sinh(z);
    if (name == "cosh") return complex_cosh(z);
    if (name == "tanh") return complex_tanh(z);
    if (name == "asin") return complex_asin(z);
    if (name == "acos") return complex_acos(z);
    return complex_atan(z);
}

}  // namespace

TEST(ComplexFunctions, AgreeWithTheReferenceOffTheCuts) {
    for (const FunctionCase& c : kFunctionCases) {
        const ComplexResult r = apply(c.name, c.z);
        EXPECT_TRUE(no_fault(r)) << c.name;
        expect_close(r.value, c.expected, c.name);
    }
}

TEST(ComplexFunctions, BranchCutsAndTheirOwnConventions) {
    // Square root: the negative real axis maps to +i, below it to a negative part.
    expect_close(complex_sqrt({-4, 0}), {0, 2}, "csqrt(-4)");
    expect_close(complex_sqrt({-4, -1}), {0.24809839340235612, -2.015329455153383}, "csqrt(-4-i)");
    expect_close(complex_sqrt({0, 0}), {0, 0}, "csqrt(0)");
    expect_close(complex_log({-2, 0}).value, {0.6931471805599453, M_PI}, "clog(-2)");
    expect_close(complex_log10({-1, 0}).value, {0, 1.3643763538418412}, "clog10(-1)");
    // On the real axis beyond 1 the language's own formula -i log(iz + sqrt(1 - z^2))
    // takes the root with a positive imaginary part: casin(2) = pi/2 - acosh(2) i.
    expect_close(complex_asin({2, 0}).value, {M_PI / 2, -1.3169578969248166}, "casin(2)");
    expect_close(complex_acos({2, 0}).value, {0, 1.3169578969248166}, "cacos(2)");
    // The argument stays in (-pi, pi]: a negative zero imaginary part counts as 0.
    EXPECT_EQ(complex_arg({-1, -0.0}), M_PI);
    EXPECT_EQ(complex_arg({0, -1}), -M_PI / 2);
}

TEST(ComplexArithmetic, ProductQuotientAndPower) {
    const Complex p = complex_mul({1, 2}, {3, -1});
    EXPECT_EQ(p.re, 5);
    EXPECT_EQ(p.im, 5);
    // Both branches of Smith's method: |g| >= |h| and |g| < |h|.
    expect_close(complex_div({1, 2}, {3, -1}).value, {0.1, 0.7000000000000001}, "quotient");
    expect_close(complex_div({2, 3}, {1e-3, 4}).value, {0.7501249531171904, -0.49981246876172064},
                 "quotient by a mostly imaginary divisor");
    // Parts near the top of the double range do not overflow.
    expect_close(complex_div({1e300, 1e300}, {2e300, 2e300}).value, {0.5, 0}, "huge parts");
    EXPECT_DOUBLE_EQ(complex_abs({1e300, 1e300}), 1.4142135623730952e+300);
    EXPECT_EQ(complex_abs({3, 4}), 5);

    expect_close(complex_pow({1.5, -2}, {0.5, 1}), {3.5941072870413415, 1.7478830773544338}, "z^w");
    expect_close(complex_pow({-8, 0}, {1.0 / 3.0, 0}), {1.0000000000000002, 1.7320508075688772},
                 "principal cube root of -8");
    // (1 + i)^2 leaves a real part below the display threshold.
    EXPECT_LT(std::fabs(complex_pow({1, 1}, {2, 0}).re), 1e-15);
    // Zero base: 1 for a zero exponent, else 0, never a logarithm.
    expect_close(complex_pow({0, 0}, {0, 0}), {1, 0}, "0^0");
    for (Complex w : {Complex{-1, 0}, Complex{0, 1}, Complex{2, 0}})
        expect_close(complex_pow({0, 0}, w), {0, 0}, "0^w");

    EXPECT_TRUE(complex_equal({1, 2}, {1, 2 + 1e-13}));
    EXPECT_FALSE(complex_equal({1, 2}, {1, 2 + 1e-11}));
    EXPECT_FALSE(complex_equal({NAN, 0}, {NAN, 0}));
}

TEST(ComplexArithmetic, FaultsAreReturnedNotPrinted) {
    const ComplexResult q = complex_div({1, 1}, {0, 0});
    EXPECT_TRUE(q.divisionByZero && !q.logOfZero);
    expect_close(q.value, {0, 0}, "quotient by 0");
    // A divisor with one tiny part is not zero.
    const ComplexResult tiny = complex_div({1, 0}, {0, 1e-300});
    EXPECT_TRUE(no_fault(tiny));
    EXPECT_DOUBLE_EQ(tiny.value.im, -1e300);

    for (const ComplexResult& l : {complex_log({0, 0}), complex_log10({0, 0})}) {
        EXPECT_TRUE(l.logOfZero && !l.divisionByZero);
        EXPECT_TRUE(std::isinf(l.value.re) && l.value.re < 0);
        EXPECT_EQ(l.value.im, 0);
    }
    // CTAN and CTANH divide; they only fail where the cosine is exactly 0 + 0i.
    EXPECT_TRUE(no_fault(complex_tan({M_PI / 2, 0})));
    // CATAN at i divides by zero and then takes the logarithm of the zero it got;
    // at -i only the logarithm fails.
    const ComplexResult at_i = complex_atan({0, 1});
    EXPECT_TRUE(at_i.divisionByZero && at_i.logOfZero);
    const ComplexResult at_minus_i = complex_atan({0, -1});
    EXPECT_TRUE(!at_minus_i.divisionByZero && at_minus_i.logOfZero);
}
