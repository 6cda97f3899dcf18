// Complex built-ins. Each reads its argument as a complex number (a plain value
// has imaginary part 0, a rational its quotient, a string 0; a missing one is
// 0 + 0i). The C-functions always yield a complex value, also for a missing
// argument; REAL, IMAG, CABS and CARG yield plain numbers.
#include <array>
#include <cmath>

#include "driver/interpreter.h"
#include "eval/arguments.h"
#include "eval/builtin_groups.h"
#include "numeric/complex.h"
#include "runtime/number_results.h"

namespace mirvel {
namespace {

using ComplexFunction = Value (*)(Interpreter&, const CallArgs&, Complex z);

// A value that is not complex contributes only number() as its real part, so a plain 2 gives 2 +
// 0i. The empty brace return is what a missing first argument gives.
Complex first_complex(const CallArgs& args) {
    if (!args.has(0)) return {};
    const Value& v = args.a[0];
    return {v.number(), v.is_complex() ? v.imag() : 0.0};
}

// Entries whose operation cannot fail wrap their result here. Entries that may fail (CLOG, CTAN,
// CATAN and the others) pass the interpreter to complex_result_value instead.
Value of(Complex z) {
    return Value::of_complex(z.re, z.im);
}

// COMPLEX(re [, im]): the numbers of its arguments; no argument gives 0 + 0i.
Value run_complex(Interpreter&, const CallArgs& args, Complex) {
    // The pre-read z holds only the first argument, so COMPLEX reads both of its arguments itself;
    // number() of a complex value is its real part, so COMPLEX(1 + 2i, 3) gives 1 + 3i.
    const double re = args.has(0) ? args.a[0].number() : 0.0;
    const double im = args.has(1) ? args.a[1].number() : 0.0;
    return Value::of_complex(re, im);
}

// RECT(r, theta): both arguments are needed, else 0 + 0i.
Value run_rect(Interpreter&, const CallArgs& args, Complex) {
    if (!needs_arguments(args, 2)) return Value::of_complex(0.0, 0.0);
    const double r = args.a[0].number();
    const double theta = args.a[1].number();
    // Polar form to rectangular form: RECT(2, 0) gives 2 + 0i, and RECT(1, theta) lies on the unit
    // circle at angle theta.
    return Value::of_complex(r * std::cos(theta), r * std::sin(theta));
}

// One row of the id-to-function list; kComplexById is built from these rows.
struct ComplexEntry {
    BuiltinId id;
    ComplexFunction function;
};

// clang-format off
constexpr std::array kComplexEntries{
    ComplexEntry{BuiltinId::Complex, run_complex},
    ComplexEntry{BuiltinId::Rect, run_rect},
    ComplexEntry{BuiltinId::Real, [](Interpreter&, const CallArgs&, Complex z) { return Value::of_number(z.re); }},
    ComplexEntry{BuiltinId::Imag, [](Interpreter&, const CallArgs&, Complex z) { return Value::of_number(z.im); }},
    ComplexEntry{BuiltinId::Cabs, [](Interpreter&, const CallArgs&, Complex z) { return Value::of_number(complex_abs(z)); }},
    ComplexEntry{BuiltinId::Carg, [](Interpreter&, const CallArgs&, Complex z) { return Value::of_number(complex_arg(z)); }},
    ComplexEntry{BuiltinId::Conj, [](Interpreter&, const CallArgs&, Complex z) { return of(complex_conj(z)); }},
    ComplexEntry{BuiltinId::Cexp, [](Interpreter&, const CallArgs&, Complex z) { return of(complex_exp(z)); }},
    ComplexEntry{BuiltinId::Clog, [](Interpreter& i, const CallArgs&, Complex z) { return complex_result_value(i, complex_log(z)); }},
    ComplexEntry{BuiltinId::Clog10, [](Interpreter& i, const CallArgs&, Complex z) { return complex_result_value(i, complex_log10(z)); }},
    ComplexEntry{BuiltinId::Csqrt, [](Interpreter&, const CallArgs&, Complex z) { return of(complex_sqrt(z)); }},
    ComplexEntry{BuiltinId::Csin, [](Interpreter&, const CallArgs&, Complex z) { return of(complex_sin(z)); }},
    ComplexEntry{BuiltinId::Ccos, [](Interpreter&, const CallArgs&, Complex z) { return of(complex_cos(z)); }},
    ComplexEntry{BuiltinId::Ctan, [](Interpreter& i, const CallArgs&, Complex z) { return complex_result_value(i, complex_tan(z)); }},
    ComplexEntry{BuiltinId::Csinh, [](Interpreter&, const CallArgs&, Complex z) { return of(complex_sinh(z)); }},
    ComplexEntry{BuiltinId::Ccosh, [](Interpreter&, const CallArgs&, Complex z) { return of(complex_cosh(z)); }},
    ComplexEntry{BuiltinId::Ctanh, [](Interpreter& i, const CallArgs&, Complex z) { return complex_result_value(i, complex_tanh(z)); }},
    ComplexEntry{BuiltinId::Casin, [](Interpreter& i, const CallArgs&, Complex z) { return complex_result_value(i, complex_asin(z)); }},
    ComplexEntry{BuiltinId::Cacos, [](Interpreter& i, const CallArgs&, Complex z) { return complex_result_value(i, complex_acos(z)); }},
    ComplexEntry{BuiltinId::Catan, [](Interpreter& i, const CallArgs&, Complex z) { return complex_result_value(i, complex_atan(z)); }},
};
// clang-format on

constexpr std::array<ComplexFunction, kBuiltinCount> kComplexById = [] {
    // Value-initialisation leaves every slot nullptr, so any id without an entry stays null. If an
    // id appeared twice, the later entry would overwrite the earlier one.
    std::array<ComplexFunction, kBuiltinCount> table{};
    for (const ComplexEntry& e : kComplexEntries) table[static_cast<size_t>(e.id)] = e.function;
    return table;
}();

// Every name builtins.def puts in the complex group has its function here.
constexpr bool every_complex_builtin_has_a_function() {
// builtins.def expands to one test per built-in. The loop returns false as soon as an id in the
// complex group finds a null slot.
#define MIRVEL_BUILTIN(id, name, group)                                \
    if (BuiltinGroup::group == BuiltinGroup::Complex &&                \
        kComplexById[static_cast<size_t>(BuiltinId::id)] == nullptr) { \
        return false;                                                  \
    }
#include "eval/builtins.def"
#undef MIRVEL_BUILTIN
    return true;
}
// A complex-group built-in added to builtins.def without a row in kComplexEntries stops the build
// here, not at run time.
static_assert(every_complex_builtin_has_a_function(), "a complex built-in has no function");

}  // namespace

Value call_complex_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    // An id outside the complex group has a null slot, and so gets neutral_result rather than a
    // call through a null pointer.
    const ComplexFunction function = kComplexById[static_cast<size_t>(id)];
    if (function == nullptr) return neutral_result(id);
    // The first argument is converted for every entry, including COMPLEX and RECT, which ignore it
    // and read args directly.
    return function(interp, args, first_complex(args));
}

}  // namespace mirvel
