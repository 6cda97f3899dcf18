// Console statements: PRINT, INPUT, COLOR, LOCATE, CLS, INVERSE, NORMAL, BEEP,
// SOUND, PLAYSOUND, SLEEP, ALERT, CLEAR and SYSTEM. Their entry points are in
// exec/statements.h; this header adds what the file channels and CLEAR share.
#pragma once

#include "exec/statements.h"

namespace mirvel {

// PRINT # and INPUT # / LINE INPUT #: the statement has a file number (in
// files/file_statements.cpp). Same contract as the statement entry points
// (true when the statement set pc).
bool execute_print_file(Interpreter& interp, const PrintStmt& s);
bool execute_input_file(Interpreter& interp, const InputStmt& s);

// Recreates the run's tables that CLEAR empties: variables, TYPE instances,
// string declarations, arrays and dictionaries; closes the file channels.
void clear_run_tables(Interpreter& interp);

}  // namespace mirvel
