// Built-in groups whose subsystems are not built yet: each name yields the
// neutral value of its result kind, so programs using them still run.
#include "eval/builtin_groups.h"

namespace mirvel {

Value neutral_result(BuiltinId id) {
    const std::string_view name = builtin_name(id);
    if (!name.empty() && name.back() == '$') return Value::of_string("");
    return Value{};
}

Value call_file_builtin(Interpreter&, BuiltinId id, const CallArgs&) {
    return neutral_result(id);
}
Value call_dict_builtin(Interpreter&, BuiltinId id, const CallArgs&) {
    return neutral_result(id);
}
Value call_complex_builtin(Interpreter&, BuiltinId id, const CallArgs&) {
    return neutral_result(id);
}
Value call_rational_builtin(Interpreter&, BuiltinId id, const CallArgs&) {
    return neutral_result(id);
}
Value call_matrix_builtin(Interpreter&, BuiltinId id, const CallArgs&) {
    return neutral_result(id);
}

}  // namespace mirvel
