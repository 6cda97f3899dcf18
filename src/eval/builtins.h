// The table of built-in function names. Call nodes get their function id at
// parse time; built-ins win over user FUNCTIONs and arrays of the same name.
#pragma once

#include <cstdint>
#include <string_view>

namespace mirvel {

// Which dispatcher runs a built-in; one per library area.
enum class BuiltinGroup : uint8_t {
    General,
    File,
    Dict,
    String,
    Maths,
    Complex,
    Rational,
    Matrix,
};

// One id per built-in name, numbered in builtins.def order from 0.
enum class BuiltinId : int32_t {
#define MIRVEL_BUILTIN(id, name, group) id,
#include "eval/builtins.def"
#undef MIRVEL_BUILTIN
};

inline constexpr int32_t kBuiltinCount = 0
#define MIRVEL_BUILTIN(id, name, group) +1
#include "eval/builtins.def"
#undef MIRVEL_BUILTIN
    ;

// Id of the built-in with that lower-cased name, or -1 when there is none.
int32_t find_builtin(std::string_view lower_name);

// The lower-case name and the dispatcher group of a built-in.
std::string_view builtin_name(BuiltinId id);
BuiltinGroup builtin_group(BuiltinId id);

}  // namespace mirvel
