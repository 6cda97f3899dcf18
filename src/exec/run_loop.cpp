// The run loop and the dispatch of one statement by its kind.
#include "exec/run_loop.h"

#include <cstdint>

#include "driver/interpreter.h"
#include "eval/numeric_code.h"
#include "exec/interruption.h"
#include "platform/interrupt.h"

namespace mirvel {

namespace {

// The commonest statements' quickest paths, inlined into the loop; everything
// else goes to their handlers.

// A number computed by the value's code into a numeric variable or into an
// element of a one-dimensional numeric array.
[[gnu::always_inline]] inline bool assign_quickly(Interpreter& interp, const AssignStmt& s) {
    if (s.numeric_target == 1 && s.value != nullptr && interp.numeric_names_are_plain()) {
        double x = 0.0;
        if (s.index1 == nullptr) {
            if (quick_number(interp, *s.value, x)) {
                interp.variables.assign_number(s.target.var_id, x);
                return false;
            }
            if (s.value_calls == 1 && !interp.stack_low())
                return execute_assign_with_calls(interp, s);
        } else if (s.index2 == nullptr) {
            double i = 0.0;
            double* at = nullptr;
            if (quick_number(interp, *s.value, x) && quick_shifted_number(interp, *s.index1, i) &&
                interp.arrays.view_element(s.element_view, i, at)) {
                *at = x;
                return false;
            }
        }
    }
    return execute_assign(interp, s);
}

// A block IF whose condition's code exists.
[[gnu::always_inline]] inline bool if_quickly(Interpreter& interp, const IfStmt& s) {
    if (s.then_part == nullptr && s.then_label.empty() && s.condition != nullptr) {
        bool known = false;
        const bool truth = quick_truth(interp, *s.condition, known);
        if (known) {
            // A false condition goes to the next branch (or the END IF).
            if (truth || s.next_branch < 0) return false;
            interp.pc = interp.tracing() ? s.next_branch : s.next_branch_untraced;
            return true;
        }
    }
    return execute_if(interp, s);
}

// A counting NEXT going round on a whole plain-number counter.
[[gnu::always_inline]] inline bool next_quickly(Interpreter& interp, const NextStmt& s) {
    ControlStacks& st = interp.stacks;
    if (st.fors.height() > st.base.fors) {
        ForEntry& e = st.fors.top();
        // The loop test uses the sum itself, which a whole sum is stored as.
        if (e.var_id == s.variable.var_id && !e.isForIn &&
            interp.variables.count_round(e.var_id, e.step, e.limit)) {
            st.selects.cut_to(e.selectTop);
            interp.pc = e.bodyStart;
            return true;
        }
    }
    return execute_next(interp, s);
}

// The dispatch by kind, inlined into the run loop so a statement costs one
// indirect jump and its handler's call.
[[gnu::always_inline]] inline bool dispatch(Interpreter& interp, const Statement& s) {
    switch (s.kind) {
        case StmtKind::Print:
            return execute_print(interp, stmt_cast<PrintStmt>(s));
        case StmtKind::Input:
            return execute_input(interp, stmt_cast<InputStmt>(s));
        case StmtKind::Assign:
            return assign_quickly(interp, stmt_cast<AssignStmt>(s));
        case StmtKind::Goto:
            return execute_goto(interp, stmt_cast<GotoStmt>(s));
        case StmtKind::If:
            return if_quickly(interp, stmt_cast<IfStmt>(s));
        case StmtKind::End:
            return execute_end(interp);
        case StmtKind::Gosub:
            return execute_gosub(interp, stmt_cast<GosubStmt>(s));
        case StmtKind::Return:
            return execute_return(interp, stmt_cast<ReturnStmt>(s));
        case StmtKind::For:
            return execute_for(interp, stmt_cast<ForStmt>(s));
        case StmtKind::Next:
            return next_quickly(interp, stmt_cast<NextStmt>(s));
        case StmtKind::While:
            return execute_while(interp, stmt_cast<WhileStmt>(s));
        case StmtKind::Wend:
            return execute_wend(interp, stmt_cast<WendStmt>(s));
        case StmtKind::ElseIf:
            return execute_elseif(interp, stmt_cast<ElseIfStmt>(s));
        case StmtKind::Else:
        case StmtKind::EndIf:
        case StmtKind::Nop:
            return false;
        case StmtKind::Inverse:
            return execute_inverse(interp);
        case StmtKind::Normal:
            return execute_normal(interp);
        case StmtKind::Sleep:
            return execute_sleep(interp, stmt_cast<SleepStmt>(s));
        case StmtKind::Dim:
            return execute_dim(interp, stmt_cast<DimStmt>(s));
        case StmtKind::Erase:
            return execute_erase(interp, stmt_cast<EraseStmt>(s));
        case StmtKind::Swap:
            return execute_swap(interp, stmt_cast<SwapStmt>(s));
        case StmtKind::ForIn:
            return execute_for_in(interp, stmt_cast<ForInStmt>(s));
        case StmtKind::Break:
            return execute_break(interp, stmt_cast<BreakStmt>(s));
        case StmtKind::StatementGroup:
            return execute_group(interp, stmt_cast<StatementGroupStmt>(s));
        case StmtKind::Continue:
            return execute_continue(interp, stmt_cast<ContinueStmt>(s));
        case StmtKind::Alert:
            return execute_alert(interp, stmt_cast<AlertStmt>(s));
        case StmtKind::Do:
            return execute_do(interp, stmt_cast<DoStmt>(s));
        case StmtKind::Loop:
            return execute_loop(interp, stmt_cast<LoopStmt>(s));
        case StmtKind::Redim:
            return execute_redim(interp, stmt_cast<RedimStmt>(s));
        case StmtKind::ArrayOp:
            return execute_array_op(interp, stmt_cast<ArrayOpStmt>(s));
        case StmtKind::IncDec:
            return execute_inc_dec(interp, stmt_cast<IncDecStmt>(s));
        case StmtKind::Split:
            return execute_split(interp, stmt_cast<SplitStmt>(s));
        case StmtKind::Stop:
            return execute_stop(interp);
        case StmtKind::System:
            return execute_system(interp, stmt_cast<SystemStmt>(s));
        case StmtKind::Locate:
            return execute_locate(interp, stmt_cast<LocateStmt>(s));
        case StmtKind::Color:
            return execute_color(interp, stmt_cast<ColorStmt>(s));
        case StmtKind::Beep:
            return execute_beep(interp);
        case StmtKind::Sound:
            return execute_sound(interp, stmt_cast<SoundStmt>(s));
        case StmtKind::SelectCase:
            return execute_select_case(interp, stmt_cast<SelectCaseStmt>(s));
        case StmtKind::Case:
            return execute_case(interp, stmt_cast<CaseStmt>(s));
        case StmtKind::EndSelect:
            return execute_end_select(interp);
        case StmtKind::PlaySound:
            return execute_play_sound(interp, stmt_cast<PlaySoundStmt>(s));
        case StmtKind::MatPrint:
            return execute_mat_print(interp, stmt_cast<MatPrintStmt>(s));
        case StmtKind::DictOp:
            return execute_dict_op(interp, stmt_cast<DictOpStmt>(s));
        case StmtKind::Open:
            return execute_open(interp, stmt_cast<OpenStmt>(s));
        case StmtKind::Close:
            return execute_close(interp, stmt_cast<CloseStmt>(s));
        case StmtKind::FileOp:
            return execute_file_op(interp, stmt_cast<FileOpStmt>(s));
        case StmtKind::SubstrAssign:
            return execute_substr_assign(interp, stmt_cast<SubstrAssignStmt>(s));
        case StmtKind::Read:
            return execute_read(interp, stmt_cast<ReadStmt>(s));
        case StmtKind::Restore:
            return execute_restore(interp, stmt_cast<RestoreStmt>(s));
        case StmtKind::DimAs:
            return execute_dim_as(interp, stmt_cast<DimAsStmt>(s));
        case StmtKind::Call:
            return execute_call(interp, stmt_cast<CallStmt>(s));
        case StmtKind::Local:
            return execute_local(interp, stmt_cast<LocalStmt>(s));
        case StmtKind::ExitProc:
            return execute_exit_proc(interp, stmt_cast<ExitProcStmt>(s));
        case StmtKind::Clear:
            return execute_clear(interp);
        case StmtKind::Cls:
            return execute_cls(interp);
    }
    return false;
}

// Every kHookInterval statements (every statement while tracing): the
// statement budget, the trace and live output. False when the statement about
// to start must not run.
[[gnu::noinline]] bool between_statements(Interpreter& interp) {
    const bool go_on = interp.count_statements();
    if (go_on) interp.statement_hook();
    interp.restart_countdown();
    return go_on;
}

}  // namespace

bool execute_statement(Interpreter& interp, const Statement& s) {
    return dispatch(interp, s);
}

void run_statement_list(Interpreter& interp) {
    const Program& program = *interp.current_program;
    const auto count = static_cast<uint32_t>(program.size());
    const StmtPtr* statements = program.statements.data();
    // Without a trace an END IF is passed over at once.
    const int32_t Statement::*const fallthrough =
        interp.tracing() ? &Statement::fallthrough : &Statement::fallthrough_untraced;
    // The counter is kept in `here` as well as in interp.pc, and the usual
    // next statement (the one after) is taken by a predicted branch, so that
    // finding the next statement does not wait for loads from the last one.
    auto here = static_cast<uint32_t>(interp.pc);
    for (;;) {
        // The unsigned comparison also ends the list on a negative counter. A
        // stop, END or SYSTEM puts the counter past the end.
        if (here >= count) return;
        // Ctrl+C and friends are noticed between statements, never inside one;
        // a wait they cut short is followed by no further statement.
        if (interrupt::pending_signal() != 0 && end_run_if_interrupted(interp)) return;
        if (--interp.hook_countdown == 0 && !between_statements(interp)) return;
        const Statement& s = *statements[here];
        if (dispatch(interp, s)) {
            here = static_cast<uint32_t>(interp.pc);
            continue;
        }
        if (static_cast<uint32_t>(interp.pc) == here) [[likely]] {
            // The statement left the counter alone: it falls through.
            const auto next = static_cast<uint32_t>(s.*fallthrough);
            if (next == here + 1) [[likely]]
                ++here;
            else
                here = next;
        } else {
            // The statement moved the counter itself.
            here = static_cast<uint32_t>(fall_onto(program, interp.pc + 1));
        }
        interp.pc = static_cast<int32_t>(here);
    }
}

void run_program(Interpreter& interp) {
    interp.current_program = &interp.program.main;
    interp.current_labels = &interp.main_labels;
    interp.pc = 0;
    // The SELECT CASE stack is emptied once per interpreter, not per run.
    ControlStacks& st = interp.stacks;
    st.fors.set_height(0);
    st.loops.set_height(0);
    st.gosubs.set_height(0);
    st.base = StackBases{};
    run_statement_list(interp);
}

}  // namespace mirvel
