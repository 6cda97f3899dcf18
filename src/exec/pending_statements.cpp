// Statements whose subsystems (file channels, dictionaries, matrices, DATA) are
// not built yet. They parse and run as no-ops so programs using them still run.
#include "exec/statements.h"

namespace mirvel {

bool execute_open(Interpreter&, const OpenStmt&) { return false; }
bool execute_close(Interpreter&, const CloseStmt&) { return false; }
bool execute_file_op(Interpreter&, const FileOpStmt&) { return false; }
bool execute_dict_op(Interpreter&, const DictOpStmt&) { return false; }
bool execute_mat_print(Interpreter&, const MatPrintStmt&) { return false; }
bool execute_read(Interpreter&, const ReadStmt&) { return false; }
bool execute_restore(Interpreter&, const RestoreStmt&) { return false; }

}  // namespace mirvel
