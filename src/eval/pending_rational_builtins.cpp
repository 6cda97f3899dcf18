// Stand-in until the rational built-ins are built: every name yields its neutral value.
#include "eval/builtin_groups.h"

namespace mirvel {

Value call_rational_builtin(Interpreter&, BuiltinId id, const CallArgs&) {
    return neutral_result(id);
}

}  // namespace mirvel
