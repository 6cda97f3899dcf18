// The executor's statement entry points. execute_statement (run_loop.cpp)
// switches on the statement kind and calls one of these. Each returns true when
// the statement has set the program counter itself (a jump or a stop), false when
// the next statement follows.
#pragma once

#include "parser/statement.h"

namespace mirvel {

class Interpreter;

// ---- run loop, control flow: run_loop.cpp, control_flow.cpp ----
bool execute_statement(Interpreter& interp, const Statement& s);
// Runs the main Program from its first statement with fresh loop stacks.
void run_program(Interpreter& interp);
bool execute_if(Interpreter& interp, const IfStmt& s);
bool execute_elseif(Interpreter& interp, const ElseIfStmt& s);
bool execute_group(Interpreter& interp, const StatementGroupStmt& s);
bool execute_goto(Interpreter& interp, const GotoStmt& s);
bool execute_gosub(Interpreter& interp, const GosubStmt& s);
bool execute_return(Interpreter& interp, const ReturnStmt& s);
bool execute_for(Interpreter& interp, const ForStmt& s);
bool execute_for_in(Interpreter& interp, const ForInStmt& s);
bool execute_next(Interpreter& interp, const NextStmt& s);
bool execute_while(Interpreter& interp, const WhileStmt& s);
bool execute_wend(Interpreter& interp, const WendStmt& s);
bool execute_do(Interpreter& interp, const DoStmt& s);
bool execute_loop(Interpreter& interp, const LoopStmt& s);
bool execute_break(Interpreter& interp, const BreakStmt& s);
bool execute_continue(Interpreter& interp, const ContinueStmt& s);
bool execute_select_case(Interpreter& interp, const SelectCaseStmt& s);
bool execute_case(Interpreter& interp, const CaseStmt& s);
bool execute_end_select(Interpreter& interp);
bool execute_end(Interpreter& interp);
bool execute_stop(Interpreter& interp);

// ---- procedures: procedures.cpp ----
bool execute_call(Interpreter& interp, const CallStmt& s);
bool execute_local(Interpreter& interp, const LocalStmt& s);
bool execute_exit_proc(Interpreter& interp, const ExitProcStmt& s);

// ---- console statements: console_statements.cpp, input_statements.cpp ----
bool execute_print(Interpreter& interp, const PrintStmt& s);
bool execute_input(Interpreter& interp, const InputStmt& s);
bool execute_color(Interpreter& interp, const ColorStmt& s);
bool execute_locate(Interpreter& interp, const LocateStmt& s);
bool execute_cls(Interpreter& interp);
bool execute_inverse(Interpreter& interp);
bool execute_normal(Interpreter& interp);
bool execute_beep(Interpreter& interp);
bool execute_sound(Interpreter& interp, const SoundStmt& s);
bool execute_play_sound(Interpreter& interp, const PlaySoundStmt& s);
bool execute_sleep(Interpreter& interp, const SleepStmt& s);
bool execute_alert(Interpreter& interp, const AlertStmt& s);
bool execute_clear(Interpreter& interp);
bool execute_system(Interpreter& interp, const SystemStmt& s);

// ---- arrays, assignment and array statements: array_statements.cpp, assignment.cpp ----
bool execute_dim(Interpreter& interp, const DimStmt& s);
bool execute_dim_as(Interpreter& interp, const DimAsStmt& s);
bool execute_redim(Interpreter& interp, const RedimStmt& s);
bool execute_erase(Interpreter& interp, const EraseStmt& s);
bool execute_assign(Interpreter& interp, const AssignStmt& s);
// ' v = f(a) + f(b) into a numeric variable (AssignStmt::value_calls), for when
// no TYPE instance or string declaration exists and the stack has room.
bool execute_assign_with_calls(Interpreter& interp, const AssignStmt& s);
bool execute_substr_assign(Interpreter& interp, const SubstrAssignStmt& s);
bool execute_swap(Interpreter& interp, const SwapStmt& s);
bool execute_inc_dec(Interpreter& interp, const IncDecStmt& s);
bool execute_array_op(Interpreter& interp, const ArrayOpStmt& s);
bool execute_split(Interpreter& interp, const SplitStmt& s);

// ---- file channels: files/file_statements.cpp ----
bool execute_open(Interpreter& interp, const OpenStmt& s);
bool execute_close(Interpreter& interp, const CloseStmt& s);
bool execute_file_op(Interpreter& interp, const FileOpStmt& s);

// ---- built later: the pending_*_statements.cpp files hold do-nothing versions until then ----
bool execute_dict_op(Interpreter& interp, const DictOpStmt& s);
bool execute_mat_print(Interpreter& interp, const MatPrintStmt& s);
bool execute_read(Interpreter& interp, const ReadStmt& s);
bool execute_restore(Interpreter& interp, const RestoreStmt& s);

}  // namespace mirvel
