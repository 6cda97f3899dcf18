// Argument counts of the built-ins, by name.
#include "eval/builtin_arity.h"

#include <algorithm>
#include <array>

namespace mirvel {
namespace {

// A lower-case name with an inclusive count range; "mid$" {2, 3} accepts MID$(s, 2) and MID$(s, 2,
// 3) and flags MID$(s).
struct Arity {
    std::string_view name;
    ArgumentRange range;
};

// Sorted by name for a binary search.
constexpr std::array kArities = std::to_array<Arity>({
    {"abs", {1, 1}},        {"acos", {1, 1}},   {"asc", {1, 1}},       {"asin", {1, 1}},
    {"atan", {1, 1}},       {"atan2", {2, 2}},  {"atn", {1, 1}},       {"base$", {2, 3}},
    {"bin", {1, 2}},        {"bin$", {1, 2}},   {"cabs", {1, 1}},      {"cacos", {1, 1}},
    {"carg", {1, 1}},       {"casin", {1, 1}},  {"catan", {1, 1}},     {"ccos", {1, 1}},
    {"ccosh", {1, 1}},      {"ceil", {1, 1}},   {"cexp", {1, 1}},      {"chr$", {1, 1}},
    {"clog", {1, 1}},       {"clog10", {1, 1}}, {"cnum", {1, 1}},      {"complex", {0, 2}},
    {"conj", {1, 1}},       {"cos", {1, 1}},    {"cosh", {1, 1}},      {"csin", {1, 1}},
    {"csinh", {1, 1}},      {"csqrt", {1, 1}},  {"ctan", {1, 1}},      {"ctanh", {1, 1}},
    {"den", {1, 1}},        {"dget", {2, 3}},   {"dget$", {2, 3}},     {"dhas", {2, 2}},
    {"dlen", {1, 1}},       {"empty", {1, 1}},  {"eof", {1, 1}},       {"exp", {1, 1}},
    {"fileexists", {1, 1}}, {"find", {2, 2}},   {"fix", {1, 1}},       {"floor", {1, 1}},
    {"format$", {2, 2}},    {"frac", {1, 1}},   {"freefile", {0, 0}},  {"hex", {1, 2}},
    {"hex$", {1, 2}},       {"iif", {3, 3}},    {"imag", {1, 1}},      {"inkey", {0, 1}},
    {"inkey$", {0, 1}},     {"instr", {2, 3}},  {"instrrev", {2, 3}},  {"int", {1, 1}},
    {"isinf", {1, 1}},      {"isnan", {1, 1}},  {"join$", {1, 2}},     {"keyexists", {2, 2}},
    {"lbound", {1, 2}},     {"lcase$", {1, 1}}, {"left$", {2, 2}},     {"len", {1, 1}},
    {"ln", {1, 2}},         {"loc", {1, 1}},    {"lof", {1, 1}},       {"log", {1, 2}},
    {"log10", {1, 1}},      {"ltrim$", {1, 1}}, {"mid$", {2, 3}},      {"num", {1, 1}},
    {"oct", {1, 2}},        {"oct$", {1, 2}},   {"rabs", {1, 1}},      {"rat", {1, 2}},
    {"real", {1, 1}},       {"rect", {2, 2}},   {"remainder", {2, 2}}, {"replace$", {3, 3}},
    {"right$", {2, 2}},     {"rinstr", {2, 3}}, {"rinv", {1, 1}},      {"rnd", {0, 1}},
    {"round", {1, 2}},      {"rtrim$", {1, 1}}, {"seek", {1, 1}},      {"sgn", {1, 1}},
    {"sin", {1, 1}},        {"sinh", {1, 1}},   {"slice$", {2, 3}},    {"space$", {1, 1}},
    {"spc$", {1, 1}},       {"sqr", {1, 1}},    {"sqrt", {1, 1}},      {"str$", {1, 1}},
    {"string$", {2, 2}},    {"tan", {1, 1}},    {"tanh", {1, 1}},      {"tell", {1, 1}},
    {"token$", {2, 3}},     {"trim$", {1, 1}},  {"ubound", {1, 2}},    {"ucase$", {1, 1}},
    {"val", {1, 1}},        {"word$", {2, 3}},
});

// Strict less-than between neighbours also rejects a name listed twice. Being constexpr, this runs
// at compile time through the static_assert below.
constexpr bool names_sorted() {
    for (size_t i = 1; i < kArities.size(); ++i) {
        if (!(kArities[i - 1].name < kArities[i].name)) return false;
    }
    return true;
}
// An entry inserted out of order breaks the build here rather than making the binary search below
// miss names.
static_assert(names_sorted(), "built-in argument counts must stay sorted by name");

}  // namespace

// lower_bound returns the first entry whose name is not less than the key, and only an exact match
// counts. "left" lands on "left$", which differs, so it gets nothing. An upper-case "LEN" sorts
// before "abs" and also finds nothing, so callers must lower-case first.
std::optional<ArgumentRange> builtin_argument_range(std::string_view lower_name) {
    auto it = std::lower_bound(kArities.begin(), kArities.end(), lower_name,
                               [](const Arity& a, std::string_view n) { return a.name < n; });
    // Reaching the end or a different name gives nothing, which the header reads as "any count is
    // accepted", not as an unknown built-in.
    if (it == kArities.end() || it->name != lower_name) return std::nullopt;
    return it->range;
}

}  // namespace mirvel
