// Scalar maths built-ins: every argument is read as a plain double (a string
// counts as 0) and every result is a plain number. A domain error prints its
// message and yields the function's fallback; the run goes on.
#include <array>
#include <cmath>
#include <limits>

#include "driver/interpreter.h"
#include "eval/arguments.h"
#include "eval/builtin_groups.h"
#include "numeric/scalar_math.h"

namespace mirvel {
namespace {

// The arguments of one call, read as doubles.
struct Operands {
    // Stays 0 when the call has no first argument; the row's needs count decides whether the
    // function runs at all.
    double x = 0.0;
    // Stays 0 with only one argument, so functions whose second argument is optional test `second`
    // instead of this value.
    double y = 0.0;
    const Value* second = nullptr;  // the second argument when the call has one
};

using MathsFunction = MathsResult (*)(const Operands&);

double number_of(const Value& v) {
    return v.is_number() ? v.number() : 0.0;
}

// Gives the text that call_maths_builtin prints for a fault. None gives an empty view, but the
// caller only reports when the fault is not None.
std::string_view fault_message(MathsFault fault) {
    switch (fault) {
        case MathsFault::None:
            return {};
        case MathsFault::SqrtNegative:
            return "Domain error in SQR/SQRT (negative argument)";
        case MathsFault::RemainderByZero:
            return "Division by zero in REMAINDER";
        case MathsFault::AsinDomain:
            return "Domain error in ASIN (must be between -1 and 1)";
        case MathsFault::AcosDomain:
            return "Domain error in ACOS (must be between -1 and 1)";
        case MathsFault::LogDomain:
            return "Domain error in LOG/LN (argument must be > 0)";
        case MathsFault::LogBaseDomain:
            return "Domain error in LOG base (must be > 0 and <> 1)";
        case MathsFault::Log10Domain:
            return "Domain error in LOG10 (argument must be > 0)";
    }
    // Reached only for a value outside the enumerators listed above.
    return {};
}

MathsResult run_round(const Operands& o) {
    // The decimal count comes from the raw second Value through integer_argument, not from o.y.
    // With one argument it is 0, so ROUND(x) rounds to a whole number.
    const int32_t decimals = o.second != nullptr ? integer_argument(*o.second) : 0;
    return round_half_away(o.x, decimals);
}

MathsResult run_log(const Operands& o) {
    // One argument takes the natural log, and a second becomes the base, so LOG(8, 2) calls
    // log_to_base(8, 2). Ln shares this row function, so it accepts a base too.
    return o.second == nullptr ? natural_log(o.x) : log_to_base(o.x, o.y);
}

// One table row: the built-in it serves, the least argument count it needs, and the function that
// returns the value together with any fault.
struct MathsEntry {
    BuiltinId id;
    int32_t needs;  // arguments without which the call yields 0 silently
    MathsFunction run;
};

// clang-format off
constexpr std::array kMathsTable{
    MathsEntry{BuiltinId::Abs, 1, [](const Operands& o) -> MathsResult { return std::fabs(o.x); }},
    MathsEntry{BuiltinId::Sgn, 1, [](const Operands& o) -> MathsResult { return sign_of(o.x); }},
    MathsEntry{BuiltinId::Sqr, 1, [](const Operands& o) { return square_root(o.x); }},
    MathsEntry{BuiltinId::Sqrt, 1, [](const Operands& o) { return square_root(o.x); }},
    MathsEntry{BuiltinId::Int, 1, [](const Operands& o) -> MathsResult { return std::floor(o.x); }},
    MathsEntry{BuiltinId::Floor, 1, [](const Operands& o) -> MathsResult { return std::floor(o.x); }},
    MathsEntry{BuiltinId::Ceil, 1, [](const Operands& o) -> MathsResult { return ceiling(o.x); }},
    MathsEntry{BuiltinId::Fix, 1, [](const Operands& o) -> MathsResult { return fix_part(o.x); }},
    MathsEntry{BuiltinId::Frac, 1, [](const Operands& o) -> MathsResult { return o.x - fix_part(o.x); }},
    MathsEntry{BuiltinId::Remainder, 2, [](const Operands& o) { return truncated_remainder(o.x, o.y); }},
    MathsEntry{BuiltinId::Round, 1, run_round},
    MathsEntry{BuiltinId::Sin, 1, [](const Operands& o) -> MathsResult { return std::sin(o.x); }},
    MathsEntry{BuiltinId::Cos, 1, [](const Operands& o) -> MathsResult { return std::cos(o.x); }},
    MathsEntry{BuiltinId::Tan, 1, [](const Operands& o) -> MathsResult { return std::tan(o.x); }},
    MathsEntry{BuiltinId::Asin, 1, [](const Operands& o) { return arc_sine(o.x); }},
    MathsEntry{BuiltinId::Acos, 1, [](const Operands& o) { return arc_cosine(o.x); }},
    MathsEntry{BuiltinId::Atn, 1, [](const Operands& o) -> MathsResult { return std::atan2(o.x, 1.0); }},
    MathsEntry{BuiltinId::Atan, 1, [](const Operands& o) -> MathsResult { return std::atan2(o.x, 1.0); }},
    // The first argument is y, as in the usual atan2(y, x).
    MathsEntry{BuiltinId::Atan2, 2, [](const Operands& o) -> MathsResult { return std::atan2(o.x, o.y); }},
    MathsEntry{BuiltinId::Exp, 1, [](const Operands& o) -> MathsResult { return std::exp(o.x); }},
    MathsEntry{BuiltinId::Log10, 1, [](const Operands& o) { return decimal_log(o.x); }},
    MathsEntry{BuiltinId::Log, 1, run_log},
    MathsEntry{BuiltinId::Ln, 1, run_log},
    MathsEntry{BuiltinId::Sinh, 1, [](const Operands& o) -> MathsResult { return hyperbolic_sine(o.x); }},
    MathsEntry{BuiltinId::Cosh, 1, [](const Operands& o) -> MathsResult { return hyperbolic_cosine(o.x); }},
    MathsEntry{BuiltinId::Tanh, 1, [](const Operands& o) -> MathsResult { return hyperbolic_tangent(o.x); }},
    MathsEntry{BuiltinId::Isnan, 1, [](const Operands& o) -> MathsResult { return std::isnan(o.x) ? 1.0 : 0.0; }},
    // An infinity is the only magnitude beyond the largest finite double.
    MathsEntry{BuiltinId::Isinf, 1, [](const Operands& o) -> MathsResult {
        // For example, -inf gives fabs = inf, which exceeds max, so the answer is 1. NaN fails
        // every comparison and gives 0.
        return std::fabs(o.x) > std::numeric_limits<double>::max() ? 1.0 : 0.0; }},
};
// clang-format on

// Indexed by BuiltinId so a call finds its function without a search.
constexpr std::array<MathsEntry, kBuiltinCount> by_id() {
    // Evaluated at compile time and copied into kMathsById, so lookups cost nothing at run time.
    std::array<MathsEntry, kBuiltinCount> table{};
    // Every slot starts with a null run. call_maths_builtin treats a null run as an id with no
    // maths function and answers with an empty Value.
    for (MathsEntry& e : table) e = MathsEntry{BuiltinId{}, 0, nullptr};
    // Each row lands at its id's index, so a repeated id would leave the later row in place.
    for (const MathsEntry& e : kMathsTable) table[static_cast<size_t>(e.id)] = e;
    return table;
}

// The single table consulted by call_maths_builtin. It is sized kBuiltinCount so that every id has
// a slot.
constexpr std::array<MathsEntry, kBuiltinCount> kMathsById = by_id();

// Every name builtins.def puts in the Maths group has a function here.
constexpr bool covers_maths_group() {
    // The macro below expands once per line of builtins.def. Any Maths id whose slot is still null
    // clears this flag, so a maths name with no table row stops the build at the static_assert.
    bool covered = true;
#define MIRVEL_BUILTIN(id, name, group)                                  \
    if (BuiltinGroup::group == BuiltinGroup::Maths &&                    \
        kMathsById[static_cast<size_t>(BuiltinId::id)].run == nullptr) { \
        covered = false;                                                 \
    }
#include "eval/builtins.def"
#undef MIRVEL_BUILTIN
    return covered;
}
static_assert(covers_maths_group(), "a Maths built-in in builtins.def has no function");

}  // namespace

Value call_maths_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    // Direct index into the compile-time table, so id must be below kBuiltinCount.
    const MathsEntry& entry = kMathsById[static_cast<size_t>(id)];
    // Too few arguments, like an id with no row, give an empty Value with no message.
    if (entry.run == nullptr || !needs_arguments(args, entry.needs)) return Value{};
    Operands o;
    if (args.has(0)) o.x = number_of(args.a[0]);
    // A second argument fills both y and second, so a function can tell an absent argument from an
    // explicit zero.
    if (args.has(1)) {
        o.y = number_of(args.a[1]);
        o.second = &args.a[1];
    }
    // The row function returns the value and a fault code together. Nothing is thrown, and the
    // function prints nothing itself.
    const MathsResult r = entry.run(o);
    // The message is printed and the run continues. The result still holds the function's fallback
    // value, which is returned as a plain number.
    if (r.fault != MathsFault::None) interp.report(fault_message(r.fault));
    return Value::of_number(r.value);
}

}  // namespace mirvel
