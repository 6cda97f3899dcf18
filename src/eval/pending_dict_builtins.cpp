// Stand-in until the dict built-ins are built: every name yields its neutral value.
#include "eval/builtin_groups.h"

namespace mirvel {

Value call_dict_builtin(Interpreter&, BuiltinId id, const CallArgs&) {
    return neutral_result(id);
}

}  // namespace mirvel
