// Built-in name lookup: a table sorted by name at compile time, searched by
// bisection. Names are resolved once per Call node at parse time, so this is
// never on the run loop's path, but it is cheap anyway.
#include "eval/builtins.h"

#include <algorithm>
#include <array>

namespace mirvel {

namespace {

struct Entry {
    std::string_view name;
    BuiltinId id;
    BuiltinGroup group;
};

// In builtins.def order, so entry i has id i.
constexpr std::array<Entry, kBuiltinCount> kByIdTable{{
#define MIRVEL_BUILTIN(id, name, group) {name, BuiltinId::id, BuiltinGroup::group},
#include "eval/builtins.def"
#undef MIRVEL_BUILTIN
}};

constexpr std::array<Entry, kBuiltinCount> sorted_by_name() {
    std::array<Entry, kBuiltinCount> table = kByIdTable;
    std::sort(table.begin(), table.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return table;
}

constexpr std::array<Entry, kBuiltinCount> kByName = sorted_by_name();

constexpr bool ids_follow_def_order() {
    for (int32_t i = 0; i < kBuiltinCount; ++i) {
        if (static_cast<int32_t>(kByIdTable[static_cast<size_t>(i)].id) != i) return false;
    }
    return true;
}

constexpr bool names_are_distinct() {
    for (size_t i = 1; i < kByName.size(); ++i) {
        if (kByName[i - 1].name == kByName[i].name) return false;
    }
    return true;
}

constexpr bool names_are_lower_case() {
    for (const Entry& e : kByIdTable) {
        for (char c : e.name) {
            if (c >= 'A' && c <= 'Z') return false;
        }
    }
    return true;
}

static_assert(ids_follow_def_order());
static_assert(names_are_distinct(), "a built-in name appears twice in builtins.def");
static_assert(names_are_lower_case(), "built-in names are matched lower-cased");

}  // namespace

int32_t find_builtin(std::string_view lower_name) {
    const auto it =
        std::lower_bound(kByName.begin(), kByName.end(), lower_name,
                         [](const Entry& e, std::string_view key) { return e.name < key; });
    if (it == kByName.end() || it->name != lower_name) return -1;
    return static_cast<int32_t>(it->id);
}

std::string_view builtin_name(BuiltinId id) {
    return kByIdTable[static_cast<size_t>(id)].name;
}

BuiltinGroup builtin_group(BuiltinId id) {
    return kByIdTable[static_cast<size_t>(id)].group;
}

}  // namespace mirvel
