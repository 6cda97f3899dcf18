// The neutral result that stand-ins for unbuilt built-in groups return.
#include "eval/builtin_groups.h"

namespace mirvel {

Value neutral_result(BuiltinId id) {
    const std::string_view name = builtin_name(id);
    if (!name.empty() && name.back() == '$') return Value::of_string("");
    return Value{};
}

}  // namespace mirvel
