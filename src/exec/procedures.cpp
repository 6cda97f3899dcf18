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

// set_in_scope with initial_value, without building the Value.
void start_in_scope(Interpreter& interp, int32_t id, std::string_view name) {
    interp.scope_saves.save(interp.variables, id);
    if (is_string_name(name))
        interp.variables.assign_text(id, {});
    else
        interp.variables.assign_number(id, 0.0);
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

void bind_parameters(Interpreter& interp, const ProcDef& proc, std::span<const Value> args) {
    for (size_t i = 0; i < proc.params.size(); ++i) {
        const Param& param = proc.params[i];
        const int32_t id = id_of(interp, param.var_id, param.name);
        if (i >= args.size()) {
            set_in_scope(interp, id, initial_value(param.name));
            continue;
        }
        const Value& arg = args[i];
        if (arg.is_string()) pass_structure(interp, param, arg.text());
        set_in_scope(interp, id, arg);
    }
}

// Parameters from plain numbers: what bind_parameters does with number values.
void bind_numbers(Interpreter& interp, const ProcDef& proc, std::span<const double> args) {
    for (size_t i = 0; i < proc.params.size(); ++i) {
        const Param& param = proc.params[i];
        const int32_t id = id_of(interp, param.var_id, param.name);
        if (i >= args.size()) {
            start_in_scope(interp, id, param.name);
            continue;
        }
        interp.scope_saves.save(interp.variables, id);
        interp.variables.assign_number(id, args[i]);
    }
}

// Leaving a procedure ends its body as a stop does; the caller's counter comes
// back when the call returns.
bool leave_procedure(Interpreter& interp) {
    interp.frames.at(interp.call_depth - 1).exitRequested = true;
    interp.stop();
    return true;
}

// The call itself; `bind` gives the parameters their values once the call's
// frame and result variable are set up.
template <typename Bind>
Value run_procedure(Interpreter& interp, int32_t index, const Bind& bind) {
    if (interp.call_depth >= kMaxCallDepth) {
        fail(interp, "Runtime error: Stack overflow (max recursion depth " +
                         std::to_string(kMaxCallDepth) + ")");
        return Value{};
    }
    if (interp.stack_low()) {
        interp.stop_out_of_stack();
        return Value{};
    }
    const ProcDef& proc = interp.program.procs.procs[static_cast<size_t>(index)];
    const int32_t level = interp.call_depth++;
    CallFrame& frame = interp.frames.at(level);
    frame.exitRequested = false;
    frame.proc = index;
    interp.scope_saves.begin_call();

    const int32_t result_id = proc.isFunction ? id_of(interp, proc.name_var_id, proc.name) : -1;
    if (proc.isFunction) start_in_scope(interp, result_id, proc.name);
    bind(proc);

    const Program* caller_program = interp.current_program;
    const NameTable* caller_labels = interp.current_labels;
    const int32_t caller_pc = interp.pc;
    ControlStacks& stacks = interp.stacks;
    const StackBases caller_base = stacks.base;
    // The body sees only the loop, GOSUB and SELECT entries it makes itself.
    const StackBases start = stacks.heights();
    stacks.base = start;

    interp.current_program = &proc.body;
    interp.current_labels = &proc.labels;
    interp.pc = 0;
    run_statement_list(interp);
    interp.current_program = caller_program;

    Value result =
        proc.isFunction ? interp.variables.read(result_id, is_string_name(proc.name)) : Value{};
    interp.scope_saves.end_call(interp.variables);

    interp.current_labels = caller_labels;
    interp.pc = caller_pc;
    stacks.cut_to(start);
    stacks.base = caller_base;
    --interp.call_depth;
    // SYSTEM inside the call ends every level on the way out.
    if (interp.exit_requested()) interp.stop();
    return result;
}

}  // namespace

Value call_procedure(Interpreter& interp, int32_t index, std::span<const Value> args) {
    return run_procedure(interp, index,
                         [&](const ProcDef& proc) { bind_parameters(interp, proc, args); });
}

Value call_procedure_numbers(Interpreter& interp, int32_t index, std::span<const double> args) {
    return run_procedure(interp, index,
                         [&](const ProcDef& proc) { bind_numbers(interp, proc, args); });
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
