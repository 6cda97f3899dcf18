// Stand-in until the matrix built-ins are built: every name yields its neutral value.
#include "eval/builtin_groups.h"

namespace mirvel {

Value call_matrix_builtin(Interpreter&, BuiltinId id, const CallArgs&) {
    return neutral_result(id);
}

}  // namespace mirvel
