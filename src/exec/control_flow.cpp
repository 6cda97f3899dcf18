// Control-flow statements: IF and its branches, statement groups, GOTO, GOSUB and
// RETURN, FOR / NEXT, FOR ... IN, WHILE / WEND, DO / LOOP, BREAK, CONTINUE,
// SELECT CASE, END and STOP. Jump targets were resolved by block matching; only a
// label that was not resolved at parse time is looked up here.
#include "exec/control_flow.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "driver/interpreter.h"
#include "eval/evaluator.h"
#include "eval/numeric_code.h"
#include "exec/procedures.h"
#include "exec/run_loop.h"
#include "runtime/arrays.h"
#include "runtime/text.h"

namespace mirvel {
namespace {

constexpr int kLightRed = 12;
constexpr int kWhite = 7;

// Stopping runtime errors: the message, then the current statement list ends.
bool fail(Interpreter& interp, std::string_view message) {
    interp.report(message);
    interp.stop();
    return true;
}

// A jump to `target`. A stop made while the statement's expressions were
// evaluated (a stopping error, a refused call, SYSTEM in a FUNCTION) wins: the
// list still ends after this statement.
bool jump(Interpreter& interp, int32_t target) {
    if (interp.pc != Interpreter::kStopPc) interp.pc = target;
    return true;
}

// Statement index of a label in the running list, -1 when it has none. Labels
// resolved at parse time come as `resolved`; the rest (jumps made from an ELSE
// label, for one) are looked up in the current LabelTable.
int32_t label_index(const Interpreter& interp, const std::string& label, int32_t resolved) {
    if (resolved >= 0) return resolved;
    if (interp.current_labels == nullptr) return -1;
    const std::string* text = interp.current_labels->find(trim_spaces(label));
    if (text == nullptr || text->empty()) return -1;
    return saturate_to_int32(std::round(parse_number(*text)));
}

// GOTO label, also IF ... THEN label. An unknown label is reported, not a stop.
bool go_to(Interpreter& interp, const std::string& label, int32_t resolved) {
    const int32_t target = label_index(interp, label, resolved);
    if (target < 0) {
        interp.report("Unknown label: " + label);
        return false;
    }
    return jump(interp, target);
}

int32_t variable_id(Interpreter& interp, const VarRef& v) {
    return v.var_id >= 0 ? v.var_id : interp.variables.intern(v.name);
}

// Room for one more loop (and, for FOR, one more FOR entry); reports when full.
bool loop_room(Interpreter& interp, bool is_for) {
    const ControlStacks& st = interp.stacks;
    if (is_for && st.fors.full()) {
        fail(interp,
             "Runtime error: FOR nesting too deep (max " + std::to_string(kMaxForDepth) + ")");
        return false;
    }
    if (st.loops.full()) {
        fail(interp,
             "Runtime error: loop nesting too deep (max " + std::to_string(kMaxLoopDepth) + ")");
        return false;
    }
    return true;
}

// The statement now running, as the maker of a stack entry. Taken before its
// expressions are evaluated: a stopping error moves the counter.
StatementSite current_site(const Interpreter& interp) {
    return {interp.current_program, interp.pc};
}

// The caller has made room (loop_room); a FOR has pushed its ForEntry already.
void push_loop(Interpreter& interp, bool is_for, int32_t close_index, StatementSite site) {
    ControlStacks& st = interp.stacks;
    const int32_t for_top = st.fors.height() - (is_for ? 1 : 0);
    LoopEntry& e = st.loops.push();
    e.isFor = is_for;
    e.closeIndex = close_index;
    e.site = site;
    e.forTop = for_top;
    e.selectTop = st.selects.height();
}

// Heights at which the running GOSUB level's entries begin: those at the last
// GOSUB of this call level, or the call level's own base. Entries below belong to
// a routine still waiting for its RETURN and stay untouched.
StackBases gosub_level_base(const ControlStacks& st) {
    StackBases b = st.base;
    if (st.gosubs.height() > st.base.gosubs) {
        const GosubEntry& g = st.gosubs.at(st.gosubs.height() - 1);
        b.fors = std::max(b.fors, g.forTop);
        b.loops = std::max(b.loops, g.loopTop);
        b.selects = std::max(b.selects, g.selectTop);
    }
    return b;
}

// Position of this level's loop entry closed by `close_index` in the running
// list, -1 when there is none.
int32_t find_loop(const Interpreter& interp, int32_t close_index) {
    const ControlStacks& st = interp.stacks;
    const int32_t base = gosub_level_base(st).loops;
    for (int32_t i = st.loops.height() - 1; i >= base; --i) {
        const LoopEntry& e = st.loops.at(i);
        if (e.closeIndex == close_index && e.site.program == interp.current_program) return i;
    }
    return -1;
}

// Drops loop entry `i` and every entry above it, with their FOR entries.
void cut_loops_to(ControlStacks& st, int32_t i) {
    st.fors.cut_to(st.loops.at(i).forTop);
    st.loops.set_height(i);
}

// A FOR, WHILE or DO statement whose entry from an earlier run is still on this
// level's stacks: that run was abandoned by a jump, so its entry and everything
// above it go before the statement starts again.
void discard_abandoned_loop(Interpreter& interp, StatementSite site) {
    ControlStacks& st = interp.stacks;
    const StackBases base = gosub_level_base(st);
    for (int32_t i = st.loops.height() - 1; i >= base.loops; --i) {
        if (st.loops.at(i).site == site) {
            cut_loops_to(st, i);
            break;
        }
    }
    // A FOR entry whose loop entry a mismatched closing statement already took.
    for (int32_t i = st.fors.height() - 1; i >= base.fors; --i) {
        if (st.fors.at(i).site == site) {
            st.fors.set_height(i);
            break;
        }
    }
}

void discard_abandoned_select(Interpreter& interp, StatementSite site) {
    ControlStacks& st = interp.stacks;
    const int32_t base = gosub_level_base(st).selects;
    for (int32_t i = st.selects.height() - 1; i >= base; --i) {
        if (st.selects.at(i).site == site) {
            st.selects.set_height(i);
            break;
        }
    }
}

// A loop that goes round again or ends: a SELECT begun inside its body cannot
// still be active.
void end_selects_of_loop(ControlStacks& st, int32_t loop) {
    if (loop >= 0) st.selects.cut_to(st.loops.at(loop).selectTop);
}

// Entries of the running call level only.
int32_t for_depth(const ControlStacks& st) {
    return st.fors.height() - st.base.fors;
}
int32_t loop_depth(const ControlStacks& st) {
    return st.loops.height() - st.base.loops;
}
int32_t select_depth(const ControlStacks& st) {
    return st.selects.height() - st.base.selects;
}

void pop_loop_if_any(ControlStacks& st) {
    if (loop_depth(st) > 0) st.loops.pop();
}

// Pops the innermost loop, with its FOR entry for a FOR loop, and gives it.
LoopEntry pop_loop_with_for(ControlStacks& st) {
    const LoopEntry e = st.loops.top();
    st.loops.pop();
    if (e.isFor && for_depth(st) > 0) st.fors.pop();
    return e;
}

// A WEND or LOOP that ends its loop: the loop's entry goes with the entries of
// inner loops abandoned above it; without one, the innermost entry goes.
void end_loop(Interpreter& interp, int32_t close_index) {
    ControlStacks& st = interp.stacks;
    const int32_t own = find_loop(interp, close_index);
    if (own < 0) {
        pop_loop_if_any(st);
        return;
    }
    end_selects_of_loop(st, own);
    cut_loops_to(st, own);
}

// The loop level of BREAK and CONTINUE: the expression rounded down, 1 without one.
int64_t loop_level(Interpreter& interp, const ExprPtr& level) {
    if (!level) return 1;
    return saturate_to_int64(std::floor(evaluate(interp, level.get()).number()));
}

// The loop statement a WEND or LOOP points back to, in the running list.
template <class Record>
const Record& statement_at(const Interpreter& interp, int32_t index) {
    return stmt_cast<Record>((*interp.current_program)[index]);
}

// Whether a DO or LOOP condition lets the loop run (another time).
bool loop_goes_on(Interpreter& interp, LoopCondition kind, const ExprPtr& condition) {
    switch (kind) {
        case LoopCondition::None:
            return true;
        case LoopCondition::While:
            return evaluate_condition(interp, condition.get());
        case LoopCondition::Until:
            return !evaluate_condition(interp, condition.get());
    }
    return true;
}

// ---- FOR ... IN and arrays ----

// The element at `position` (counted from 0) of the walked array; false when the
// array is gone or no longer that long.
bool for_in_element(Interpreter& interp, const std::string& array, int32_t position, Value& out) {
    const ArrayRecord* a = interp.arrays.find_array(array);
    if (a == nullptr || position < 0 || position >= a->element_count()) return false;
    const auto at = static_cast<size_t>(position);
    out = a->isString ? Value::of_string(a->strings[at]) : Value::of_number(a->numbers[at]);
    return true;
}

// ---- SELECT CASE ----

// selector `op` item: numbers compare by their number, strings byte by byte; a
// number never matches a string.
bool relation_holds(const Value& a, OpKind op, const Value& b) {
    if (a.is_number() != b.is_number()) return false;
    const bool numeric = a.is_number();
    // std::string compares as unsigned bytes, a prefix first.
    const int order = numeric ? 0 : a.text().compare(b.text());
    const double x = a.number();
    const double y = b.number();
    switch (op) {
        case OpKind::Eq:
            return numeric ? x == y : order == 0;
        case OpKind::Ne:
            return numeric ? x != y : order != 0;
        case OpKind::Lt:
            return numeric ? x < y : order < 0;
        case OpKind::Gt:
            return numeric ? x > y : order > 0;
        case OpKind::Le:
            return numeric ? x <= y : order <= 0;
        case OpKind::Ge:
            return numeric ? x >= y : order >= 0;
        case OpKind::Or:
        case OpKind::Xor:
        case OpKind::And:
        case OpKind::Not:
        case OpKind::Concat:
        case OpKind::Add:
        case OpKind::Sub:
        case OpKind::Mul:
        case OpKind::Div:
        case OpKind::IntDiv:
        case OpKind::Mod:
        case OpKind::Pow:
            return false;
    }
    return false;
}

bool case_test_matches(Interpreter& interp, const Value& selector, const CaseTest& test) {
    const Value first = evaluate(interp, test.first.get());
    switch (test.kind) {
        case CaseTestKind::Single:
            return relation_holds(selector, OpKind::Eq, first);
        case CaseTestKind::Range: {
            const Value second = evaluate(interp, test.second.get());
            return relation_holds(selector, OpKind::Ge, first) &&
                   relation_holds(selector, OpKind::Le, second);
        }
        case CaseTestKind::Is:
            return relation_holds(selector, test.relation_op, first);
    }
    return false;
}

}  // namespace

// ---- IF ----

bool execute_if(Interpreter& interp, const IfStmt& s) {
    bool known = false;
    bool truth = s.condition != nullptr && quick_truth(interp, *s.condition, known);
    if (!known) truth = evaluate_condition(interp, s.condition.get());
    if (s.then_part || !s.then_label.empty()) {
        if (truth) {
            return s.then_part ? execute_group(interp, *s.then_part)
                               : go_to(interp, s.then_label, s.then_target);
        }
        return s.else_part ? execute_statement(interp, *s.else_part) : false;
    }
    // Block form: a false condition goes to the next branch (or the END IF).
    if (truth || s.next_branch < 0) return false;
    return jump(interp, interp.tracing() ? s.next_branch : s.next_branch_untraced);
}

bool execute_elseif(Interpreter& interp, const ElseIfStmt& s) {
    if (evaluate_condition(interp, s.condition.get()) || s.next_branch < 0) return false;
    return jump(interp, s.next_branch);
}

bool execute_group(Interpreter& interp, const StatementGroupStmt& s) {
    for (const StmtPtr& st : s.statements) {
        if (!st) continue;
        if (execute_statement(interp, *st)) return true;
        // A stop inside the group ends it as it ends a list.
        if (interp.pc == Interpreter::kStopPc || interp.exit_requested()) return true;
    }
    return false;
}

// ---- GOTO, GOSUB, RETURN ----

bool execute_goto(Interpreter& interp, const GotoStmt& s) {
    return go_to(interp, s.label, s.target);
}

bool execute_gosub(Interpreter& interp, const GosubStmt& s) {
    ControlStacks& st = interp.stacks;
    if (st.gosubs.full()) {
        return fail(interp, "Runtime error: GOSUB nesting too deep (max " +
                                std::to_string(kMaxGosubDepth) + ")");
    }
    // The return entry is made before the label is looked up, and stays when the
    // label is unknown.
    GosubEntry& e = st.gosubs.push();
    e.returnIndex = interp.pc + 1;
    e.forTop = st.fors.height();
    e.loopTop = st.loops.height();
    e.selectTop = st.selects.height();
    return go_to(interp, s.label, s.target);
}

bool execute_return(Interpreter& interp, const ReturnStmt& s) {
    // Inside a procedure RETURN leaves it; GOSUB returns pair up at the main level.
    if (interp.call_depth > 0) return return_from_procedure(interp, s);
    ControlStacks& st = interp.stacks;
    if (st.gosubs.height() <= st.base.gosubs) return fail(interp, "RETURN without GOSUB");
    const GosubEntry e = st.gosubs.top();
    st.gosubs.pop();
    st.fors.set_height(e.forTop);
    st.loops.set_height(e.loopTop);
    // A SELECT begun inside the routine (left by this RETURN) is over.
    st.selects.cut_to(e.selectTop);
    return jump(interp, e.returnIndex);
}

// ---- FOR / NEXT ----

bool execute_for(Interpreter& interp, const ForStmt& s) {
    const StatementSite site = current_site(interp);
    discard_abandoned_loop(interp, site);
    const double start = evaluate(interp, s.start.get()).number();
    const double limit = evaluate(interp, s.limit.get()).number();
    const double step = evaluate(interp, s.step.get()).number();
    const int32_t id = variable_id(interp, s.variable);
    interp.variables.assign(id, Value::of_number(start));
    if (!loop_room(interp, true)) return true;
    // No test here: the body always runs once, also for FOR i = 5 TO 1.
    ControlStacks& st = interp.stacks;
    ForEntry& e = st.fors.push();
    e = ForEntry{};
    e.var_id = id;
    e.limit = limit;
    e.step = step;
    e.bodyStart = interp.pc + 1;
    e.site = site;
    e.selectTop = st.selects.height();
    push_loop(interp, true, s.next, site);
    return false;
}

bool execute_for_in(Interpreter& interp, const ForInStmt& s) {
    const StatementSite site = current_site(interp);
    discard_abandoned_loop(interp, site);
    const ArrayRecord* a = interp.arrays.find_array(s.array);
    if (a == nullptr) return fail(interp, "Array not dimensioned in FOR IN: " + s.array);
    if (a->dims != 1) return fail(interp, "FOR IN only supports 1D arrays: " + s.array);
    // Only a "$" makes the loop variable a string one here.
    const std::string& var = s.variable.name;
    const bool string_var = !var.empty() && var.back() == '$';
    if (string_var != a->isString) {
        return fail(interp, "Type mismatch in FOR IN: " + var + " and " + s.array);
    }
    if (!a->has_elements()) return jump(interp, s.next + 1);

    Value first;
    for_in_element(interp, s.array, 0, first);
    const int32_t id = variable_id(interp, s.variable);
    interp.variables.assign(id, first);
    if (!loop_room(interp, true)) return true;
    ControlStacks& st = interp.stacks;
    ForEntry& e = st.fors.push();
    e = ForEntry{};
    e.isForIn = true;
    e.var_id = id;
    e.arrayName = &s.array;
    e.limit = static_cast<double>(a->upper1) - a->lower1;
    e.bodyStart = interp.pc + 1;
    e.site = site;
    e.selectTop = st.selects.height();
    push_loop(interp, true, s.next, site);
    return false;
}

// NEXT var when the innermost FOR is another variable's: a GOTO left that inner
// loop, so it is dropped (with the loops above the named one) and the named loop
// steps. When no FOR of this level is the variable's, the innermost one steps.
void close_abandoned_inner_fors(ControlStacks& st, int32_t var_id) {
    if (var_id < 0 || st.fors.top().var_id == var_id) return;
    for (int32_t i = st.fors.height() - 2; i >= st.base.fors; --i) {
        const ForEntry& named = st.fors.at(i);
        if (named.var_id != var_id) continue;
        for (int32_t k = st.loops.height() - 1; k >= st.base.loops; --k) {
            if (st.loops.at(k).site == named.site) {
                st.loops.set_height(k + 1);
                break;
            }
        }
        st.fors.set_height(i + 1);
        return;
    }
}

// The FOR ... IN step of NEXT: true when the body runs again. Out of line, so
// the counting loop's NEXT stays small.
[[gnu::noinline]] bool next_element(Interpreter& interp, ForEntry& e) {
    ++e.index;
    if (e.index > std::floor(e.limit)) return false;
    Value element;
    // An array erased (or shortened) during the loop leaves the variable
    // as it is; the body still runs.
    if (for_in_element(interp, *e.arrayName, e.index, element)) {
        interp.variables.assign(e.var_id, element);
    }
    return true;
}

// The run loop takes a counting loop going round on a whole plain-number
// counter itself (run_loop.cpp); this is every other NEXT.
bool execute_next(Interpreter& interp, const NextStmt& s) {
    ControlStacks& st = interp.stacks;
    if (for_depth(st) <= 0) return fail(interp, "NEXT without FOR");
    if (st.fors.top().var_id != s.variable.var_id)
        close_abandoned_inner_fors(st, s.variable.var_id);
    ForEntry& e = st.fors.top();
    // Going round or ending, the body is over: so is any SELECT begun in it.
    st.selects.cut_to(e.selectTop);
    bool again = false;
    if (!e.isForIn) {
        // The loop test uses the sum itself, not what the variable keeps of it.
        const double sum = interp.variables.read_number(e.var_id) + e.step;
        interp.variables.assign_number(e.var_id, sum);
        again = !(e.step > 0 ? sum > e.limit : sum < e.limit);
    } else {
        again = next_element(interp, e);
    }
    if (again) {
        interp.pc = e.bodyStart;
        return true;
    }
    st.fors.pop();
    pop_loop_if_any(st);
    return false;
}

// ---- WHILE / WEND, DO / LOOP ----

// Coming back by WEND does not run the WHILE again; reaching it by a jump (or
// LOOP going back to its DO) replaces the entry of the earlier run.
bool execute_while(Interpreter& interp, const WhileStmt& s) {
    const StatementSite site = current_site(interp);
    discard_abandoned_loop(interp, site);
    if (!evaluate_condition(interp, s.condition.get())) return jump(interp, s.wend + 1);
    if (!loop_room(interp, false)) return true;
    push_loop(interp, false, s.wend, site);
    return false;
}

bool execute_wend(Interpreter& interp, const WendStmt& s) {
    const WhileStmt& w = statement_at<WhileStmt>(interp, s.while_index);
    const int32_t index = interp.pc;
    if (evaluate_condition(interp, w.condition.get())) {
        end_selects_of_loop(interp.stacks, find_loop(interp, index));
        return jump(interp, s.while_index + 1);
    }
    end_loop(interp, index);
    return false;
}

bool execute_do(Interpreter& interp, const DoStmt& s) {
    const StatementSite site = current_site(interp);
    discard_abandoned_loop(interp, site);
    if (!loop_goes_on(interp, s.condition_kind, s.condition)) return jump(interp, s.loop + 1);
    if (!loop_room(interp, false)) return true;
    push_loop(interp, false, s.loop, site);
    return false;
}

bool execute_loop(Interpreter& interp, const LoopStmt& s) {
    const int32_t index = interp.pc;
    // Repeating goes back to the DO itself, which tests its own condition again.
    if (loop_goes_on(interp, s.condition_kind, s.condition)) {
        end_selects_of_loop(interp.stacks, find_loop(interp, index));
        return jump(interp, s.do_index);
    }
    end_loop(interp, index);
    return false;
}

// ---- BREAK, CONTINUE ----

bool execute_break(Interpreter& interp, const BreakStmt& s) {
    const int64_t n = loop_level(interp, s.level);
    if (n < 1) return fail(interp, "Invalid BREAK level: " + signed_int_text(n));
    ControlStacks& st = interp.stacks;
    const int32_t depth = loop_depth(st);
    if (n > depth) {
        return fail(interp, "BREAK " + signed_int_text(n) + " exceeds active loop depth (" +
                                signed_int_text(depth) + ")");
    }
    LoopEntry last;
    for (int64_t i = 0; i < n; ++i) last = pop_loop_with_for(st);
    st.selects.cut_to(last.selectTop);
    return jump(interp, last.closeIndex + 1);
}

bool execute_continue(Interpreter& interp, const ContinueStmt& s) {
    const int64_t n = loop_level(interp, s.level);
    if (n < 1) return fail(interp, "Invalid CONTINUE level: " + signed_int_text(n));
    ControlStacks& st = interp.stacks;
    const int32_t depth = loop_depth(st);
    if (n > depth) {
        return fail(interp, "CONTINUE " + signed_int_text(n) + " exceeds active loop depth (" +
                                signed_int_text(depth) + ")");
    }
    for (int64_t i = 1; i < n; ++i) pop_loop_with_for(st);
    // The closing statement (NEXT, WEND, LOOP) decides whether the loop goes on.
    st.selects.cut_to(st.loops.top().selectTop);
    return jump(interp, st.loops.top().closeIndex);
}

// ---- SELECT CASE ----

bool execute_select_case(Interpreter& interp, const SelectCaseStmt& s) {
    const StatementSite site = current_site(interp);
    discard_abandoned_select(interp, site);
    Value selector = evaluate(interp, s.selector.get());
    ControlStacks& st = interp.stacks;
    if (st.selects.full()) {
        return fail(interp, "Runtime error: SELECT CASE nesting too deep (max " +
                                std::to_string(kMaxSelectDepth) + ")");
    }
    SelectEntry& e = st.selects.push();
    e.selector = std::move(selector);
    e.matched = false;
    e.site = site;
    // Statements between SELECT CASE and the first CASE never run.
    return jump(interp, s.first_case);
}

bool execute_case(Interpreter& interp, const CaseStmt& s) {
    ControlStacks& st = interp.stacks;
    if (select_depth(st) <= 0) return fail(interp, "CASE without SELECT CASE");
    // Calls made by the tests below push above this entry and cut back to it, so
    // the reference stays valid.
    SelectEntry& e = st.selects.top();
    // Reaching the next CASE after a matched branch ends the block.
    if (e.matched) return jump(interp, s.end_select);
    bool match = s.is_else;
    for (size_t i = 0; !match && i < s.tests.size(); ++i) {
        match = case_test_matches(interp, e.selector, s.tests[i]);
    }
    if (!match) return jump(interp, s.next_case);
    e.matched = true;
    return false;
}

bool execute_end_select(Interpreter& interp) {
    ControlStacks& st = interp.stacks;
    if (select_depth(st) > 0) st.selects.pop();
    return false;
}

// ---- END, STOP ----

bool execute_end(Interpreter& interp) {
    interp.end_run();
    return true;
}

bool execute_stop(Interpreter& interp) {
    // Colours set on the console directly: the remembered ones stay as they are.
    interp.console().set_foreground(kLightRed);
    interp.report("Break (STOP) at statement " + signed_int_text(interp.pc));
    interp.console().set_foreground(kWhite);
    interp.end_run();
    return true;
}

}  // namespace mirvel
