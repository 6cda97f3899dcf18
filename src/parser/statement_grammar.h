// READY FOR STATEMENT GRAMMAR
// The statement grammar: parse_statement dispatches on the first word of a
// statement to one parse function per statement family. Every parse function
// starts on the statement's first token and yields a record, or nullptr when the
// statement is malformed (after printing its own message, if it has one, through
// Parser::report). The caller counts the failure and skips the rest of the line.
#pragma once

#include "parser/parser.h"
#include "parser/statement.h"

namespace mirvel {

// One statement starting at an Identifier; nullptr when malformed or when the
// first token is not an Identifier. Guards its own nesting (single-line IF parts
// and definitions inside definitions recurse through here).
StmtPtr parse_statement(Parser& p);

// ---- declarations and data: parse_declarations.cpp ----
StmtPtr parse_type(Parser& p);       // TYPE name ... END TYPE
StmtPtr parse_procedure(Parser& p);  // SUB|FUNCTION name [(params)] [AS t] ... END SUB|FUNCTION
StmtPtr parse_local(Parser& p);      // LOCAL v [AS t], ...
StmtPtr parse_data(Parser& p);       // DATA expr, ...
StmtPtr parse_read(Parser& p);       // READ target, ...
StmtPtr parse_restore(Parser& p);    // RESTORE [label]
StmtPtr parse_dim(Parser& p);        // DIM v AS t | DIM a(bounds) [AS t] [= {...}], ...
StmtPtr parse_redim(Parser& p);      // REDIM [PRESERVE] a(u1 [, u2])
StmtPtr parse_erase(Parser& p);      // ERASE a [()], ...

// ---- control flow, I/O and console: parse_control_io.cpp (statement helper) ----
StmtPtr parse_print(Parser& p);        // PRINT [#n,] [USING f;] items
StmtPtr parse_input(Parser& p);        // INPUT ... and LINE INPUT ...
StmtPtr parse_open(Parser& p);         // OPEN f FOR mode AS [#]n
StmtPtr parse_close(Parser& p);        // CLOSE [[#]n, ...]
StmtPtr parse_file_op(Parser& p);      // SEEK, KILL, NAME
StmtPtr parse_goto(Parser& p);         // GOTO label
StmtPtr parse_gosub(Parser& p);        // GOSUB label
StmtPtr parse_return(Parser& p);       // RETURN [expr]
StmtPtr parse_exit(Parser& p);         // EXIT SUB|FUNCTION|FOR|WHILE|DO
StmtPtr parse_if(Parser& p);           // IF c THEN ... [ELSE ...]
StmtPtr parse_elseif(Parser& p);       // ELSEIF c THEN
StmtPtr parse_else(Parser& p);         // ELSE (block form)
StmtPtr parse_end_if(Parser& p);       // ENDIF | END IF
StmtPtr parse_select_case(Parser& p);  // SELECT CASE expr
StmtPtr parse_case(Parser& p);         // CASE tests | CASE ELSE
StmtPtr parse_end_select(Parser& p);   // ENDSELECT | ENDSEL | END SELECT
StmtPtr parse_for(Parser& p);          // FOR v = a TO b [STEP c] | FOR v IN a
StmtPtr parse_next(Parser& p);         // NEXT [v]
StmtPtr parse_while(Parser& p);        // WHILE c
StmtPtr parse_wend(Parser& p);         // WEND
StmtPtr parse_do(Parser& p);           // DO [WHILE|UNTIL c]
StmtPtr parse_loop(Parser& p);         // LOOP [WHILE|UNTIL c]
StmtPtr parse_break(Parser& p);        // BREAK [n]
StmtPtr parse_continue(Parser& p);     // CONTINUE [n] | CYCLE [n]
// CLS, CLEAR, INVERSE, NORMAL, BEEP, BELL, STOP, END, NOP: records without fields.
StmtPtr parse_simple_statement(Parser& p);
StmtPtr parse_sleep(Parser& p);      // SLEEP|WAIT|PAUSE [expr]
StmtPtr parse_alert(Parser& p);      // ALERT expr
StmtPtr parse_system(Parser& p);     // SYSTEM [expr]
StmtPtr parse_locate(Parser& p);     // LOCATE|AT [(] row, col [)]
StmtPtr parse_color(Parser& p);      // COLOR|COLOUR fg [, bg]
StmtPtr parse_sound(Parser& p);      // SOUND freq, duration
StmtPtr parse_playsound(Parser& p);  // PLAYSOUND file [, expr]

// ---- assignment, calls and collections: parse_assignment.cpp (statement helper) ----
StmtPtr parse_swap(Parser& p);           // SWAP a [(i)], b [(j)]
StmtPtr parse_array_op(Parser& p);       // PUSH|APPEND|POP|INSERT|DELETE|SORT|REVERSE a ...
StmtPtr parse_inc_dec(Parser& p);        // INC|DEC v [(i [, j])] [, amount]
StmtPtr parse_split(Parser& p);          // SPLIT text, delim, a [()] | SPLIT a(), text, delim
StmtPtr parse_dict_op(Parser& p);        // DICT|DSET|DDEL|KEYREMOVE|DCLEAR|DKEYS d ...
StmtPtr parse_mat_print(Parser& p);      // MAT PRINT m [()] [, expr]
StmtPtr parse_substr_assign(Parser& p);  // LEFT$|MID$|RIGHT$ (v, n [, m]) = expr
// CALL name [args] | name args | name(args). parse_statement has already decided
// that the statement is a call (starts_procedure_call).
StmtPtr parse_call(Parser& p);
// [LET] target [(i [, j])] [.field] (= | op= | ++ | --) ... (starts_assignment).
StmtPtr parse_assignment(Parser& p);

// The dispatch tests of the last two rules, on the statement's first token.
bool starts_procedure_call(const Parser& p);
bool starts_assignment(const Parser& p);

}  // namespace mirvel
