// Stand-in until matrices are built: MAT PRINT does nothing.
#include "exec/statements.h"

namespace mirvel {

bool execute_mat_print(Interpreter&, const MatPrintStmt&) { return false; }

}  // namespace mirvel
