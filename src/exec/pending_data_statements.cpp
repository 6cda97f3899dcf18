// Stand-ins until DATA reading is built: READ and RESTORE do nothing.
#include "exec/statements.h"

namespace mirvel {

bool execute_read(Interpreter&, const ReadStmt&) { return false; }
bool execute_restore(Interpreter&, const RestoreStmt&) { return false; }

}  // namespace mirvel
