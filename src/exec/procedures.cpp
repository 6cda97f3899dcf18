// Procedure calls: call_procedure, CALL, LOCAL, EXIT SUB/FUNCTION and RETURN
// inside a procedure.
//
// Scoping is dynamic: parameters, LOCALs and a FUNCTION's result variable live in
// the one VariableTable, and the call's entries in ScopeSaves put their previous
// contents back when the call ends. The call path works on the variable ids the
// parser interned, so a call builds no names.
#include "exec/procedures.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "driver/interpreter.h"
#include "eval/evaluator.h"
#include "exec/run_loop.h"
#include "exec/statements.h"
#include "runtime/text.h"

namespace mirvel {
namespace {

constexpr size_t kNumberCallArgs = 4;  // CALLs with more arguments pass Values

bool fail(Interpreter& interp, std::string_view message) {
    interp.report(message);
    interp.stop();
    return true;
}

bool is_string_name(std::string_view name) {
    return !name.empty() && name.back() == '$';
}

int32_t id_of(Interpreter& interp, int32_t var_id, std::string_view name) {
    return var_id >= 0 ? var_id : interp.variables.intern(name);
}

// The empty text for a "$" name, else 0: how parameters without an argument, LOCALs
// and FUNCTION results start.
Value initial_value(std::string_view name) {
    return is_string_name(name) ? Value::of_string({}) : Value{};
}

// set_in_scope by variable id: the previous content is saved for the end of the
// running call, then the variable gets its new value.
void set_in_scope(Interpreter& interp, int32_t id, const Value& v) {
    interp.scope_saves.save(interp.variables, id);
    interp.variables.assign(id, v);
}

// An argument that names a TYPE instance passes the structure: the parameter
// becomes an instance of the same TYPE with copies of the field texts.
void pass_structure(Interpreter& interp, const Param& param, const std::string& argument) {
    if (interp.type_instances.used() == 0) return;
    const std::string* found = interp.type_instances.find(lower_ascii(argument));
    if (found == nullptr || found->empty()) return;
    const std::string type_name = *found;
    interp.type_instances.set(lower_ascii(param.name), type_name);
    const int32_t t = interp.program.types.find_type(type_name);
    if (t < 0) return;
    for (const TypeField& f : interp.program.types.types[static_cast<size_t>(t)].fields) {
        const std::string text = interp.variables.get(argument + "." + f.name);
        const int32_t id = interp.variables.intern(param.name + "." + f.name);
        interp.scope_saves.save(interp.variables, id);
        interp.variables.assign_text(id, text);
    }
}

// Whether running `s` makes or reads entries of the FOR, loop, GOSUB or SELECT
// stacks (RETURN inside a procedure leaves it and reads none).
bool uses_control_stacks(const Statement* s) {
    if (s == nullptr) return false;
    switch (s->kind) {
        case StmtKind::Gosub:
        case StmtKind::For:
        case StmtKind::Next:
        case StmtKind::While:
        case StmtKind::Wend:
        case StmtKind::ForIn:
        case StmtKind::Break:
        case StmtKind::Continue:
        case StmtKind::Do:
        case StmtKind::Loop:
        case StmtKind::SelectCase:
        case StmtKind::Case:
        case StmtKind::EndSelect:
            return true;
        case StmtKind::StatementGroup:
            for (const StmtPtr& inner : stmt_cast<StatementGroupStmt>(*s).statements) {
                if (uses_control_stacks(inner.get())) return true;
            }
            return false;
        case StmtKind::If: {
            const IfStmt& i = stmt_cast<IfStmt>(*s);
            return uses_control_stacks(i.then_part.get()) || uses_control_stacks(i.else_part.get());
        }
        case StmtKind::Print:
        case StmtKind::Input:
        case StmtKind::Assign:
        case StmtKind::Goto:
        case StmtKind::End:
        case StmtKind::Return:
        case StmtKind::ElseIf:
        case StmtKind::Else:
        case StmtKind::EndIf:
        case StmtKind::Inverse:
        case StmtKind::Normal:
        case StmtKind::Sleep:
        case StmtKind::Dim:
        case StmtKind::Erase:
        case StmtKind::Swap:
        case StmtKind::Alert:
        case StmtKind::Redim:
        case StmtKind::ArrayOp:
        case StmtKind::IncDec:
        case StmtKind::Split:
        case StmtKind::Stop:
        case StmtKind::System:
        case StmtKind::Locate:
        case StmtKind::Color:
        case StmtKind::Beep:
        case StmtKind::Sound:
        case StmtKind::PlaySound:
        case StmtKind::MatPrint:
        case StmtKind::DictOp:
        case StmtKind::Open:
        case StmtKind::Close:
        case StmtKind::FileOp:
        case StmtKind::SubstrAssign:
        case StmtKind::Read:
        case StmtKind::Restore:
        case StmtKind::Nop:
        case StmtKind::DimAs:
        case StmtKind::Call:
        case StmtKind::Local:
        case StmtKind::ExitProc:
        case StmtKind::Clear:
        case StmtKind::Cls:
            return false;
    }
    return true;
}

// The variables a call of `proc` shadows, resolved once: ids, folded ids and
// whether any two share a name in some letter case.
[[gnu::noinline]] void make_plan(Interpreter& interp, const ProcDef& proc) {
    CallPlan& plan = proc.plan;
    plan.slots.clear();
    const auto add = [&](int32_t var_id, std::string_view name) {
        const int32_t id = id_of(interp, var_id, name);
        plan.slots.push_back(
            {id, interp.scope_saves.folded_id(interp.variables, id), is_string_name(name)});
    };
    if (proc.isFunction) add(proc.name_var_id, proc.name);
    for (const Param& param : proc.params) add(param.var_id, param.name);
    plan.distinct = true;
    for (size_t i = 0; i < plan.slots.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (plan.slots[i].folded == plan.slots[j].folded) plan.distinct = false;
        }
    }
    plan.stack_level = std::any_of(proc.body.statements.begin(), proc.body.statements.end(),
                                   [](const StmtPtr& st) { return uses_control_stacks(st.get()); });
    plan.numbers_only = plan.distinct && !plan.stack_level &&
                        std::none_of(plan.slots.begin(), plan.slots.end(),
                                     [](const ShadowSlot& slot) { return slot.isString; });
    plan.number_arity = plan.numbers_only ? static_cast<int32_t>(proc.params.size()) : -1;
    plan.ready = true;
}

// The result variable and the parameters, in that order: each is saved, then
// gets its argument or starts as initial_value. With the plan's names all
// distinct and no structure to pass, a save needs no search of the call's list.
template <typename Assign>
[[gnu::noinline]] void bind_slots(Interpreter& interp, const ProcDef& proc, size_t arg_count,
                                  bool checked_saves, const Assign& assign_argument) {
    const CallPlan& plan = proc.plan;
    VariableTable& vars = interp.variables;
    ScopeSaves& saves = interp.scope_saves;
    const size_t first_param = proc.isFunction ? 1 : 0;
    const bool checked = checked_saves || !plan.distinct;
    for (size_t k = 0; k < plan.slots.size(); ++k) {
        const ShadowSlot& slot = plan.slots[k];
        const size_t arg = k - first_param;
        if (k >= first_param && arg < arg_count) {
            assign_argument(slot, arg, checked);
            continue;
        }
        if (checked)
            saves.save(vars, slot.id);
        else
            saves.save_new(vars, slot.id, slot.folded);
        if (slot.isString)
            vars.assign_text(slot.id, {});
        else
            vars.assign_number(slot.id, 0.0);
    }
}

void bind_parameters(Interpreter& interp, const ProcDef& proc, std::span<const Value> args) {
    // Passing a structure saves its fields too, so every save then searches.
    const bool structures = interp.type_instances.used() != 0;
    bind_slots(interp, proc, args.size(), structures,
               [&](const ShadowSlot& slot, size_t i, bool checked) {
                   const Value& arg = args[i];
                   if (arg.is_string()) pass_structure(interp, proc.params[i], arg.text());
                   if (checked)
                       interp.scope_saves.save(interp.variables, slot.id);
                   else
                       interp.scope_saves.save_new(interp.variables, slot.id, slot.folded);
                   interp.variables.assign(slot.id, arg);
               });
}

// Parameters from plain numbers: what bind_parameters does with number values.
void bind_numbers(Interpreter& interp, const ProcDef& proc, std::span<const double> args) {
    const CallPlan& plan = proc.plan;
    VariableTable& vars = interp.variables;
    ScopeSaves& saves = interp.scope_saves;
    if (!plan.distinct) {
        bind_slots(interp, proc, args.size(), true, [&](const ShadowSlot& slot, size_t i, bool) {
            saves.save(vars, slot.id);
            vars.assign_number(slot.id, args[i]);
        });
        return;
    }
    // The common case, unrolled: every slot is saved without a search, and
    // its old content moves into the save list.
    const ShadowSlot* slot = plan.slots.data();
    const ShadowSlot* const end = slot + plan.slots.size();
    if (proc.isFunction) {
        saves.save_new_number(vars, slot->id, slot->folded, 0.0);
        if (slot->isString) vars.assign_text(slot->id, {});
        ++slot;
    }
    for (size_t i = 0; slot != end; ++slot, ++i) {
        if (i < args.size()) {
            saves.save_new_number(vars, slot->id, slot->folded, number_as_stored(args[i]));
        } else {
            saves.save_new_number(vars, slot->id, slot->folded, 0.0);
            if (slot->isString) vars.assign_text(slot->id, {});
        }
    }
}

// Leaving a procedure ends its body as a stop does; the caller's counter comes
// back when the call returns.
bool leave_procedure(Interpreter& interp) {
    interp.frames.at(interp.call_depth - 1).exitRequested = true;
    interp.stop();
    return true;
}

// A call that may not run: too deep, or no stack left. Always false.
[[gnu::noinline, gnu::cold]] bool refuse_call(Interpreter& interp) {
    if (interp.call_depth >= kMaxCallDepth) {
        fail(interp, "Runtime error: Stack overflow (max recursion depth " +
                         std::to_string(kMaxCallDepth) + ")");
    } else {
        interp.stop_out_of_stack();
    }
    return false;
}

// The call itself; `bind` gives the parameters their values once the call's
// frame is set up, `take` reads the FUNCTION's result before the call's saves
// go back. False when the call was refused (too deep, or no stack left).
template <typename Bind, typename Take>
bool run_procedure(Interpreter& interp, int32_t index, const Bind& bind, const Take& take) {
    if (interp.call_depth >= kMaxCallDepth || interp.stack_low()) return refuse_call(interp);
    const ProcDef& proc = interp.program.procs.procs[static_cast<size_t>(index)];
    if (!proc.plan.ready) make_plan(interp, proc);
    const int32_t level = interp.call_depth++;
    CallFrame& frame = interp.frames.at(level);
    frame.exitRequested = false;
    frame.proc = index;
    const int32_t enclosing_saves = interp.scope_saves.begin_call();
    bind(proc);

    const Program* caller_program = interp.current_program;
    const NameTable* caller_labels = interp.current_labels;
    const int32_t caller_pc = interp.pc;
    interp.current_program = &proc.body;
    interp.current_labels = &proc.labels;
    interp.pc = 0;
    if (proc.plan.stack_level) {
        // The body sees only the loop, GOSUB and SELECT entries it makes itself.
        ControlStacks& stacks = interp.stacks;
        const StackBases caller_base = stacks.base;
        const StackBases start = stacks.heights();
        stacks.base = start;
        run_statement_list(interp);
        stacks.cut_to(start);
        stacks.base = caller_base;
    } else {
        // A body without such statements leaves the stacks as it found them.
        run_statement_list(interp);
    }
    interp.current_program = caller_program;
    if (proc.isFunction) take(proc.plan.slots.front());
    interp.scope_saves.end_call(interp.variables, enclosing_saves);
    interp.current_labels = caller_labels;
    interp.pc = caller_pc;
    --interp.call_depth;
    // SYSTEM inside the call ends every level on the way out.
    if (interp.exit_requested()) interp.stop();
    return true;
}

}  // namespace

Value call_procedure(Interpreter& interp, int32_t index, std::span<const Value> args) {
    Value result;
    run_procedure(
        interp, index, [&](const ProcDef& proc) { bind_parameters(interp, proc, args); },
        [&](const ShadowSlot& slot) { result = interp.variables.read(slot.id, slot.isString); });
    return result;
}

namespace {

// call_function_number's general form: any procedure, any plan.
[[gnu::noinline]] bool call_function_number_in_general(Interpreter& interp, int32_t index,
                                                       std::span<const double> args, double& number,
                                                       Value& other) {
    number = 0.0;
    bool plain = true;
    run_procedure(
        interp, index, [&](const ProcDef& proc) { bind_numbers(interp, proc, args); },
        [&](const ShadowSlot& slot) {
            const VariableCell& cell = interp.variables.cell(slot.id);
            if (cell.is_plain_number() && !slot.isString) {
                number = cell.number();
                return;
            }
            plain = false;
            other = interp.variables.read(slot.id, slot.isString);
        });
    return plain;
}

}  // namespace

namespace {

// What run_procedure does with bind_numbers, for a procedure whose plan is
// numbers_only and that gets every parameter: a FUNCTION's result variable and
// the parameters are saved and set in one pass and the control stacks are left
// alone, as the plan allows. The caller has made the checks run_procedure makes.
template <bool IsFunction>
bool run_numbers_only(Interpreter& interp, int32_t index, const ProcDef& proc,
                      std::span<const double> args, double& number, Value& other) {
    const CallPlan& plan = proc.plan;
    const size_t count = args.size();
    const int32_t level = interp.call_depth++;
    CallFrame& frame = interp.frames.at(level);
    frame.exitRequested = false;
    frame.proc = index;

    ScopeSaves& saves = interp.scope_saves;
    VariableTable& vars = interp.variables;
    const int32_t enclosing_saves = saves.begin_call();
    saves.make_room(static_cast<int32_t>(count) + 1);
    const ShadowSlot* slot = plan.slots.data();
    if constexpr (IsFunction) {
        saves.save_new_number_in_room(vars, slot->id, slot->folded, 0.0);
        ++slot;
    }
    for (size_t i = 0; i < count; ++i, ++slot)
        saves.save_new_number_in_room(vars, slot->id, slot->folded, number_as_stored(args[i]));

    const Program* caller_program = interp.current_program;
    const NameTable* caller_labels = interp.current_labels;
    const int32_t caller_pc = interp.pc;
    interp.current_program = &proc.body;
    interp.current_labels = &proc.labels;
    interp.pc = 0;
    run_statement_list(interp);
    interp.current_program = caller_program;

    bool plain = true;
    number = 0.0;
    if constexpr (IsFunction) {
        const ShadowSlot& result = plan.slots.front();
        const VariableCell& cell = vars.cell(result.id);
        plain = cell.is_plain_number();
        if (plain)
            number = cell.number();
        else
            other = vars.read(result.id, false);
    }
    saves.end_call(vars, enclosing_saves);
    interp.current_labels = caller_labels;
    interp.pc = caller_pc;
    --interp.call_depth;
    // SYSTEM inside the call ends every level on the way out.
    if (interp.exit_requested()) interp.stop();
    return plain;
}

// The same for a SUB, kept out of the FUNCTION path's frame.
[[gnu::noinline]] bool run_sub_numbers_only(Interpreter& interp, int32_t index, const ProcDef& proc,
                                            std::span<const double> args, double& number,
                                            Value& other) {
    return run_numbers_only<false>(interp, index, proc, args, number, other);
}

}  // namespace

bool call_function_number(Interpreter& interp, int32_t index, std::span<const double> args,
                          double& number, Value& other) {
    const ProcDef& proc = interp.program.procs.procs[static_cast<size_t>(index)];
    if (static_cast<int64_t>(args.size()) != proc.plan.number_arity ||
        interp.call_depth >= kMaxCallDepth || interp.stack_low())
        return call_function_number_in_general(interp, index, args, number, other);
    if (proc.isFunction) return run_numbers_only<true>(interp, index, proc, args, number, other);
    return run_sub_numbers_only(interp, index, proc, args, number, other);
}

Value call_procedure_numbers(Interpreter& interp, int32_t index, std::span<const double> args) {
    double number = 0.0;
    Value other;
    if (call_function_number(interp, index, args, number, other)) return Value::of_number(number);
    return other;
}

bool return_from_procedure(Interpreter& interp, const ReturnStmt& s) {
    const CallFrame& frame = interp.frames.at(interp.call_depth - 1);
    const ProcDef& proc = interp.program.procs.procs[static_cast<size_t>(frame.proc)];
    if (proc.isFunction && s.value) {
        const Value v = evaluate(interp, s.value.get());
        // A plain assignment: the result variable was saved when the call began.
        interp.variables.assign(id_of(interp, proc.name_var_id, proc.name), v);
    }
    return leave_procedure(interp);
}

bool execute_call(Interpreter& interp, const CallStmt& s) {
    const int32_t index = s.proc >= 0 ? s.proc : interp.program.procs.find_proc(s.name);
    if (index < 0) return fail(interp, "Runtime error: Undefined SUB: " + s.name);
    // Arguments that are all plain numbers go in as doubles. Computing them has
    // no effects, so when one declines all are evaluated again below, in order.
    std::array<double, kNumberCallArgs> numbers{};
    if (s.args.size() <= numbers.size()) {
        size_t computed = 0;
        while (computed < s.args.size() &&
               evaluate_plain_number(interp, s.args[computed].get(), numbers[computed]))
            ++computed;
        if (computed == s.args.size()) {
            call_procedure_numbers(interp, index,
                                   std::span<const double>(numbers.data(), computed));
            return false;
        }
    }
    std::array<Value, kMaxCallArgs> args;
    const size_t count = std::min(s.args.size(), args.size());
    for (size_t i = 0; i < count; ++i) args[i] = evaluate(interp, s.args[i].get());
    // A FUNCTION may be called as a statement; its result is dropped. A stop made
    // by a refused call takes effect when the run loop next tests the counter.
    call_procedure(interp, index, std::span<const Value>(args.data(), count));
    return false;
}

bool execute_local(Interpreter& interp, const LocalStmt& s) {
    if (interp.call_depth == 0) {
        return fail(interp, "Runtime error: LOCAL can only be used inside SUB or FUNCTION");
    }
    for (const VarRef& v : s.names) {
        set_in_scope(interp, id_of(interp, v.var_id, v.name), initial_value(v.name));
    }
    return false;
}

bool execute_exit_proc(Interpreter& interp, const ExitProcStmt&) {
    if (interp.call_depth == 0) {
        return fail(interp, "Runtime error: EXIT SUB/FUNCTION outside procedure");
    }
    return leave_procedure(interp);
}

}  // namespace mirvel
