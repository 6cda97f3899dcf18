// The run loop: runs a statement list by program counter. execute_statement and
// run_program are declared in statements.h with the other entry points.
#pragma once

#include "exec/statements.h"

namespace mirvel {

class Interpreter;

// Runs interp.current_program from interp.pc until the counter leaves the list
// (its end, a stop, a jump past the end) or SYSTEM asks the process to end. The
// main program and every procedure body run through here.
void run_statement_list(Interpreter& interp);

}  // namespace mirvel
