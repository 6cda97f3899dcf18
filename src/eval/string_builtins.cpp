// Placeholder until the group lands.
#include "eval/builtin_groups.h"

namespace mirvel {

Value call_string_builtin(Interpreter&, BuiltinId id, const CallArgs&) {
    return neutral_result(id);
}

}  // namespace mirvel
