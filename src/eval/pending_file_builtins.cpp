// Stand-in until the file built-ins are built: every name yields its neutral value.
#include "eval/builtin_groups.h"

namespace mirvel {

Value call_file_builtin(Interpreter&, BuiltinId id, const CallArgs&) {
    return neutral_result(id);
}

}  // namespace mirvel
