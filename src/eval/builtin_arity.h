// How many arguments each built-in accepts, for the warnings of --check. The
// built-ins themselves tolerate any count (missing arguments give a neutral
// result), so this table only serves to point out a probable mistake.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mirvel {

struct ArgumentRange {
    int32_t min = 0;
    int32_t max = 0;
};

// The accepted range for a built-in name (lower case), or nothing when any count
// is fine (the aggregates, the clock, the matrix functions).
std::optional<ArgumentRange> builtin_argument_range(std::string_view lower_name);

}  // namespace mirvel
