// Stand-ins until file channels are built: OPEN, CLOSE and the file operations do nothing.
#include "exec/statements.h"

namespace mirvel {

bool execute_open(Interpreter&, const OpenStmt&) { return false; }
bool execute_close(Interpreter&, const CloseStmt&) { return false; }
bool execute_file_op(Interpreter&, const FileOpStmt&) { return false; }

}  // namespace mirvel
