// Stand-in until dictionaries are built: the dictionary statements do nothing.
#include "exec/statements.h"

namespace mirvel {

bool execute_dict_op(Interpreter&, const DictOpStmt&) { return false; }

}  // namespace mirvel
