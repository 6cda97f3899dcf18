// Scalar maths built-ins: every argument is read as a plain double (a string
// counts as 0) and every result is a plain number. A domain error prints its
// message and yields the function's fallback; the run goes on.
#include "numeric/scalar_math.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "driver/interpreter.h"
#include "eval/arguments.h"
#include "eval/builtin_groups.h"
#include "runtime/reporter.h"

namespace mirvel {

namespace {

// The fallback of most domain errors: the NaN that 0/0 gives on this platform,
// whose sign bit is set, so it prints as "-nan" like the named constant.
const double kDomainNan = std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0);
// LOG10 is ln(x) times this constant rather than the library's log10, so its
// last digit follows that product.
constexpr double kOneOverLn10 = 0.4342944819032518;
// Beyond this magnitude tanh is 1 or -1 to double precision; saturating there
// also keeps e^(2x) from overflowing into inf / inf.
constexpr double kTanhSaturation = 20.0;
constexpr double kHalf = 0.5;
constexpr double kDecimalBase = 10.0;

// The arguments of one call, read as doubles.
struct Operands {
    double x = 0.0;
    double y = 0.0;
    const Value* second = nullptr;  // the second argument when the call has one
};

using MathsFunction = double (*)(Reporter&, const Operands&);

double number_of(const Value& v) {
    return v.isNumber ? v.number : 0.0;
}

// True when -1 <= x <= 1; a NaN fails.
bool within_unit_interval(double x) {
    return x >= -1.0 && !(x > 1.0);
}

double run_abs(Reporter&, const Operands& o) {
    return std::fabs(o.x);
}
double run_sgn(Reporter&, const Operands& o) {
    return sign_of(o.x);
}

double run_sqrt(Reporter& r, const Operands& o) {
    if (!(o.x >= 0.0)) {
        r.report("Domain error in SQR/SQRT (negative argument)");
        return 0.0;
    }
    return std::sqrt(o.x);
}

double run_floor(Reporter&, const Operands& o) {
    return std::floor(o.x);
}

// floor plus one when the floor lies below x, so CEIL(-0.5) is 0, not -0.
double run_ceil(Reporter&, const Operands& o) {
    double f = std::floor(o.x);
    return f < o.x ? f + 1.0 : f;
}

double run_fix(Reporter&, const Operands& o) {
    return fix_part(o.x);
}
double run_frac(Reporter&, const Operands& o) {
    return o.x - fix_part(o.x);
}

// Truncated remainder on the real operands; MOD rounds to integers first, this does not.
double run_remainder(Reporter& r, const Operands& o) {
    if (o.y == 0.0 || std::isnan(o.y)) {
        r.report("Division by zero in REMAINDER");
        return kDomainNan;
    }
    return o.x - o.y * fix_part(o.x / o.y);
}

double run_round(Reporter&, const Operands& o) {
    int32_t decimals = o.second != nullptr ? integer_argument(*o.second) : 0;
    return round_half_away(o.x, decimals);
}

double run_sin(Reporter&, const Operands& o) {
    return std::sin(o.x);
}
double run_cos(Reporter&, const Operands& o) {
    return std::cos(o.x);
}
double run_tan(Reporter&, const Operands& o) {
    return std::tan(o.x);
}

double run_asin(Reporter& r, const Operands& o) {
    if (!within_unit_interval(o.x)) {
        r.report("Domain error in ASIN (must be between -1 and 1)");
        return kDomainNan;
    }
    return std::atan2(o.x, std::sqrt(1.0 - o.x * o.x));
}

double run_acos(Reporter& r, const Operands& o) {
    if (!within_unit_interval(o.x)) {
        r.report("Domain error in ACOS (must be between -1 and 1)");
        return kDomainNan;
    }
    return std::atan2(std::sqrt(1.0 - o.x * o.x), o.x);
}

double run_atan(Reporter&, const Operands& o) {
    return std::atan2(o.x, 1.0);
}
// The first argument is y, as in the usual atan2(y, x).
double run_atan2(Reporter&, const Operands& o) {
    return std::atan2(o.x, o.y);
}
double run_exp(Reporter&, const Operands& o) {
    return std::exp(o.x);
}

double run_log(Reporter& r, const Operands& o) {
    if (!(o.x > 0.0)) {
        r.report("Domain error in LOG/LN (argument must be > 0)");
        return kDomainNan;
    }
    if (o.second == nullptr) return std::log(o.x);
    if (!(o.y > 0.0) || o.y == 1.0) {
        r.report("Domain error in LOG base (must be > 0 and <> 1)");
        return kDomainNan;
    }
    return std::log(o.x) / std::log(o.y);
}

double run_log10(Reporter& r, const Operands& o) {
    if (!(o.x > 0.0)) {
        r.report("Domain error in LOG10 (argument must be > 0)");
        return kDomainNan;
    }
    return std::log(o.x) * kOneOverLn10;
}

double run_sinh(Reporter&, const Operands& o) {
    return (std::exp(o.x) - std::exp(-o.x)) / 2.0;
}
double run_cosh(Reporter&, const Operands& o) {
    return (std::exp(o.x) + std::exp(-o.x)) / 2.0;
}

// A NaN is not >= -20, so it lands on -1.
double run_tanh(Reporter&, const Operands& o) {
    if (o.x > kTanhSaturation) return 1.0;
    if (!(o.x >= -kTanhSaturation)) return -1.0;
    double e = std::exp(2.0 * o.x);
    return (e - 1.0) / (e + 1.0);
}

double run_isnan(Reporter&, const Operands& o) {
    return std::isnan(o.x) ? 1.0 : 0.0;
}

double run_isinf(Reporter&, const Operands& o) {
    return std::fabs(o.x) > std::numeric_limits<double>::max() ? 1.0 : 0.0;
}

struct MathsEntry {
    BuiltinId id;
    int32_t needs;  // arguments without which the call yields 0 silently
    MathsFunction run;
};

// clang-format off
constexpr std::array kMathsTable{
    MathsEntry{BuiltinId::Abs, 1, run_abs},
    MathsEntry{BuiltinId::Sgn, 1, run_sgn},
    MathsEntry{BuiltinId::Sqr, 1, run_sqrt},
    MathsEntry{BuiltinId::Sqrt, 1, run_sqrt},
    MathsEntry{BuiltinId::Int, 1, run_floor},
    MathsEntry{BuiltinId::Floor, 1, run_floor},
    MathsEntry{BuiltinId::Ceil, 1, run_ceil},
    MathsEntry{BuiltinId::Fix, 1, run_fix},
    MathsEntry{BuiltinId::Frac, 1, run_frac},
    MathsEntry{BuiltinId::Remainder, 2, run_remainder},
    MathsEntry{BuiltinId::Round, 1, run_round},
    MathsEntry{BuiltinId::Sin, 1, run_sin},
    MathsEntry{BuiltinId::Cos, 1, run_cos},
    MathsEntry{BuiltinId::Tan, 1, run_tan},
    MathsEntry{BuiltinId::Asin, 1, run_asin},
    MathsEntry{BuiltinId::Acos, 1, run_acos},
    MathsEntry{BuiltinId::Atn, 1, run_atan},
    MathsEntry{BuiltinId::Atan, 1, run_atan},
    MathsEntry{BuiltinId::Atan2, 2, run_atan2},
    MathsEntry{BuiltinId::Exp, 1, run_exp},
    MathsEntry{BuiltinId::Log10, 1, run_log10},
    MathsEntry{BuiltinId::Log, 1, run_log},
    MathsEntry{BuiltinId::Ln, 1, run_log},
    MathsEntry{BuiltinId::Sinh, 1, run_sinh},
    MathsEntry{BuiltinId::Cosh, 1, run_cosh},
    MathsEntry{BuiltinId::Tanh, 1, run_tanh},
    MathsEntry{BuiltinId::Isnan, 1, run_isnan},
    MathsEntry{BuiltinId::Isinf, 1, run_isinf},
};
// clang-format on

// Indexed by BuiltinId so a call finds its function without a search.
constexpr std::array<MathsEntry, kBuiltinCount> by_id() {
    std::array<MathsEntry, kBuiltinCount> table{};
    for (MathsEntry& e : table) e = MathsEntry{BuiltinId{}, 0, nullptr};
    for (const MathsEntry& e : kMathsTable) table[static_cast<size_t>(e.id)] = e;
    return table;
}

constexpr std::array<MathsEntry, kBuiltinCount> kMathsById = by_id();

// Every name builtins.def puts in the Maths group has a function here.
constexpr bool covers_maths_group() {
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

double fix_part(double x) {
    return std::trunc(x);
}

double sign_of(double x) {
    if (x > 0.0) return 1.0;
    if (x < 0.0) return -1.0;
    if (x == 0.0) return 0.0;
    return x;
}

double round_half_away(double x, int32_t decimals) {
    double half = kHalf * sign_of(x);
    if (decimals <= 0) return fix_part(x + half);
    double scale = std::pow(kDecimalBase, decimals);
    double scaled = x * scale;
    // So many decimals that x * 10^d overflows: x has no digit there to round
    // away, and inf / inf would turn it into a NaN.
    if (!std::isfinite(scaled) && std::isfinite(x)) return x;
    return fix_part(scaled + half) / scale;
}

Value call_maths_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    const MathsEntry& entry = kMathsById[static_cast<size_t>(id)];
    if (entry.run == nullptr || !needs_arguments(args, entry.needs)) return Value{};
    Operands o;
    if (args.has(0)) o.x = number_of(args.a[0]);
    if (args.has(1)) {
        o.y = number_of(args.a[1]);
        o.second = &args.a[1];
    }
    return Value::of_number(entry.run(interp, o));
}

}  // namespace mirvel
