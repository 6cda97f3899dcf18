// Rational built-ins: RAT, NUM, DEN, RINV and RABS. Their messages (a zero
// denominator, a result too large for 64 bits, reported as "RAT") go through
// the one wording of runtime/number_results.
#include <array>
#include <cmath>

#include "driver/interpreter.h"
#include "eval/arguments.h"
#include "eval/builtin_groups.h"
#include "numeric/rational.h"
#include "runtime/number_results.h"

namespace mirvel {
namespace {

using RationalFunction = Value (*)(Interpreter&, const CallArgs&);

// The operation the overflow message names for every rational built-in.
constexpr std::string_view kBuiltinOperation = "RAT";

Rational rational_of(const Value& v) {
    return {v.rat_num(), v.rat_den()};
}

Value result(Interpreter& interp, const RationalResult& r) {
    return rational_result_value(&interp, r, kBuiltinOperation);
}

// RAT(x): x's number to the nearest fraction (a rational is converted again
// from its quotient); RAT(n, d): both rounded to integers, halves to even.
Value run_rat(Interpreter& interp, const CallArgs& args) {
    if (!args.has(0)) return Value::of_rational(0, 1);
    if (!args.has(1)) return result(interp, rational_from_double(args.a[0].number()));
    return result(interp, rational_from_integers(args.a[0].number(), args.a[1].number()));
}

Value run_num(Interpreter&, const CallArgs& args) {
    if (!args.has(0)) return Value{};
    const Value& v = args.a[0];
    if (v.is_rational()) return Value::of_number(static_cast<double>(v.rat_num()));
    return Value::of_number(std::trunc(v.number()));
}

Value run_den(Interpreter&, const CallArgs& args) {
    if (!args.has(0)) return Value{};
    const Value& v = args.a[0];
    return Value::of_number(v.is_rational() ? static_cast<double>(v.rat_den()) : 1.0);
}

// The reciprocal; a plain number is made a fraction first, so RINV(0) meets a
// zero denominator.
Value run_rinv(Interpreter& interp, const CallArgs& args) {
    if (!args.has(0)) return Value::of_rational(0, 1);
    const Value& v = args.a[0];
    if (v.is_rational()) return result(interp, rational_inverse(rational_of(v)));
    const RationalResult r = rational_from_double(v.number());
    if (r.fault == RationalFault::Overflow) {
        report_rational_fault(&interp, r, kBuiltinOperation);
        return Value::of_number(1.0 / v.number());
    }
    return result(interp, rational_inverse(r.value));
}

Value run_rabs(Interpreter& interp, const CallArgs& args) {
    if (!args.has(0)) return Value{};
    const Value& v = args.a[0];
    if (v.is_rational()) return result(interp, rational_abs(rational_of(v)));
    return Value::of_number(std::fabs(v.number()));
}

struct RationalEntry {
    BuiltinId id;
    RationalFunction function;
};

constexpr std::array kRationalEntries{
    RationalEntry{BuiltinId::Rat, run_rat},   RationalEntry{BuiltinId::Num, run_num},
    RationalEntry{BuiltinId::Den, run_den},   RationalEntry{BuiltinId::Rinv, run_rinv},
    RationalEntry{BuiltinId::Rabs, run_rabs},
};

constexpr std::array<RationalFunction, kBuiltinCount> kRationalById = [] {
    std::array<RationalFunction, kBuiltinCount> table{};
    for (const RationalEntry& e : kRationalEntries) table[static_cast<size_t>(e.id)] = e.function;
    return table;
}();

// Every name builtins.def puts in the rational group has its function here.
constexpr bool every_rational_builtin_has_a_function() {
#define MIRVEL_BUILTIN(id, name, group)                                 \
    if (BuiltinGroup::group == BuiltinGroup::Rational &&                \
        kRationalById[static_cast<size_t>(BuiltinId::id)] == nullptr) { \
        return false;                                                   \
    }
#include "eval/builtins.def"
#undef MIRVEL_BUILTIN
    return true;
}
static_assert(every_rational_builtin_has_a_function(), "a rational built-in has no function");

}  // namespace

Value call_rational_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    const RationalFunction function = kRationalById[static_cast<size_t>(id)];
    if (function == nullptr) return neutral_result(id);
    return function(interp, args);
}

}  // namespace mirvel
