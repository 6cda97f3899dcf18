// PRINT # and INPUT # until the file channels exist: they do nothing.
#include "exec/console_statements.h"

namespace mirvel {

bool execute_print_file(Interpreter&, const PrintStmt&) {
    return false;
}
bool execute_input_file(Interpreter&, const InputStmt&) {
    return false;
}

}  // namespace mirvel
