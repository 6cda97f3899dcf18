// Resolution of a Call node: built-in (by the id the parser stored), then user
// FUNCTION, then array element, else "Unknown function or array: ".
//
// Calls are the hottest path after the operators: a recursive FUNCTION or an
// array read inside a loop goes through here on every evaluation. So the
// FUNCTION a name means is looked up once per node, arrays go through the
// ArrayTable's cache keyed by the node's own name text, and a FUNCTION with up
// to three arguments is called on the values evaluated for resolution, with
// no further copies.
#include "eval/call.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "driver/interpreter.h"
#include "eval/builtin_groups.h"
#include "eval/evaluator.h"
#include "eval/numeric_code.h"
#include "exec/procedures.h"
#include "parser/statement.h"

namespace mirvel {
namespace {

// The ProcTable index of the FUNCTION the node's name means, or -1 (no
// procedure of that name, or a SUB: a SUB is never called from an expression).
int32_t function_of(const Interpreter& interp, const ExprNode& node) {
    const ProcTable& procs = interp.program.procs;
    int32_t index = node.function_index;
    // The bound check keeps a node that outlived its program harmless.
    if (index != ExprNode::kFunctionUnresolved && index < procs.count()) return index;
    index = procs.find_proc(node.text);
    if (index >= 0 && !procs.procs[static_cast<size_t>(index)].isFunction) index = -1;
    node.function_index = index;
    return index;
}

// Past three arguments the call needs a list of its own. Kept out of line so
// that the common path's stack frame stays small for deep recursion.
[[gnu::noinline]] Value call_with_argument_list(Interpreter& interp, int32_t proc, CallArgs& args) {
    const auto count = static_cast<size_t>(args.argc);
    const auto evaluate_into = [&](std::span<Value> values) {
        for (size_t i = 0; i < count; ++i) {
            if (i < static_cast<size_t>(CallArgs::kPreEvaluated)) {
                values[i] = std::move(args.a[i]);
            } else {
                values[i] = evaluate(interp, args.node.args[i].get());
            }
        }
        return call_procedure(interp, proc, std::span<const Value>(values.data(), count));
    };
    if (count <= static_cast<size_t>(kMaxCallArgs)) {
        std::array<Value, kMaxCallArgs> values;
        return evaluate_into(values);
    }
    // The parser keeps at most kMaxCallArgs; a tree built elsewhere may not.
    std::vector<Value> values(count);
    return evaluate_into(values);
}

// A FUNCTION whose arguments are all numeric subtrees holding plain numbers
// is called on their doubles. Computing them has no effects, so when one
// declines the general path evaluates them all again, in order, as usual.
constexpr size_t kNumberArgs = 4;  // more arguments take the general path

// The node's `count` arguments (at most kNumberArgs) as plain numbers.
[[gnu::always_inline]] inline bool number_arguments(Interpreter& interp, const ExprNode& node,
                                                    size_t count,
                                                    std::array<double, kNumberArgs>& numbers) {
    const bool plain_names = interp.numeric_names_are_plain();
    const ExprPtr* args = node.args.data();
    for (size_t i = 0; i < count; ++i) {
        const ExprNode* arg = args[i].get();
        // Compiled code (`v - 1` without the runner's set-up), a literal or a
        // plain variable first; else the evaluator's own attempt on doubles
        // (which compiles the code).
        if (plain_names && arg != nullptr && quick_shifted_number(interp, *arg, numbers[i]))
            continue;
        if (!evaluate_plain_number(interp, arg, numbers[i])) return false;
    }
    return true;
}

// Every argument is evaluated exactly once, in order, into a value of the
// call's own; the first three already were, for resolution.
Value call_user_function(Interpreter& interp, int32_t proc, CallArgs& args) {
    if (args.argc > CallArgs::kPreEvaluated) return call_with_argument_list(interp, proc, args);
    return call_procedure(interp, proc,
                          std::span<const Value>(args.a.data(), static_cast<size_t>(args.argc)));
}

// Subscripts round down, as in assignment; the ArrayRecord checks the bounds.
int64_t subscript(const CallArgs& args, int32_t index) {
    if (!args.has(index)) return 0;
    return subscript_of(args.a[static_cast<size_t>(index)].number());
}

Value evaluate_element_read(Interpreter& interp, const ExprNode& node);

// Bit i set: the built-in only reads the text of argument i, so a string
// variable given there can be read in place (LEN(s$) costs nothing however
// long s$ is).
uint32_t text_argument_mask(BuiltinId id, int32_t argc) {
    if (id == BuiltinId::Len || id == BuiltinId::Asc || id == BuiltinId::LeftS ||
        id == BuiltinId::RightS || id == BuiltinId::MidS)
        return 1U;
    if (id == BuiltinId::Instr) return argc >= 3 ? 6U : 3U;
    return 0U;
}

// The pre-evaluated arguments of a built-in with text arguments. They are
// evaluated in order, except that a string variable in a text position is read
// last, in place: reading a variable has no effects, so reading it after the
// arguments that follow gives the same text, unless one of those could run a
// FUNCTION that assigns it; then it is copied in its turn as usual. The texts
// are looked up only after every evaluation, since one may add variables and
// so move the cells they live in.
[[gnu::noinline]] Value call_with_texts(Interpreter& interp, const ExprNode& node, BuiltinId id,
                                        uint32_t text_mask) {
    CallArgs args{node, static_cast<int32_t>(node.args.size()), {}, nullptr};
    CallArgs::Texts texts{};
    args.texts = &texts;
    const auto count = std::min(args.argc, CallArgs::kPreEvaluated);
    uint32_t in_place = 0;
    bool later_may_assign = false;
    for (int32_t i = count - 1; i >= 0; --i) {
        const ExprNode* arg = node.args[static_cast<size_t>(i)].get();
        if ((text_mask >> i & 1U) != 0 && !later_may_assign && arg != nullptr &&
            is_string_variable_read(interp, *arg))
            in_place |= 1U << i;
        if (!later_may_assign) later_may_assign = may_run_user_code(interp, arg);
    }
    for (int32_t i = 0; i < count; ++i) {
        if ((in_place >> i & 1U) == 0)
            args.a[static_cast<size_t>(i)] =
                evaluate(interp, node.args[static_cast<size_t>(i)].get());
    }
    for (int32_t i = 0; i < count; ++i) {
        if ((in_place >> i & 1U) == 0) continue;
        const ExprNode& arg = *node.args[static_cast<size_t>(i)];
        Value& value = args.a[static_cast<size_t>(i)];
        if (const std::string* text = interp.variables.text_view(arg.var_id)) {
            texts[static_cast<size_t>(i)] = text;
            value = Value::of_string(std::string());  // a string kind; the text is `texts`
        } else {
            value = interp.variables.read(arg.var_id, true);
        }
    }
    return call_builtin(interp, id, args);
}

}  // namespace

bool names_user_function(const Interpreter& interp, const ExprNode& node) {
    return node.builtin < 0 && function_of(interp, node) >= 0;
}

bool has_function_operand(const Interpreter& interp, const ExprNode& node) {
    const ExprNode* left = node.left.get();
    const ExprNode* right = node.right.get();
    return (left != nullptr && left->kind == ExprKind::Call &&
            names_user_function(interp, *left)) ||
           (right != nullptr && right->kind == ExprKind::Call &&
            names_user_function(interp, *right));
}

namespace {

// An operand for an arithmetic operator: true with its number when it is a
// plain number computed on doubles or the plain-number result of a FUNCTION
// called on plain numbers; else false with its Value. Evaluated exactly once
// either way: the attempts on doubles have no effects before the call runs.
[[gnu::always_inline]] inline bool number_or_value(Interpreter& interp, const ExprNode* node,
                                                   double& number, Value& value) {
    if (node != nullptr && node->kind == ExprKind::Call && node->builtin < 0 &&
        node->args.size() <= kNumberArgs) {
        if (interp.stack_low()) {
            interp.stop_out_of_stack();
            value = Value{};
            return false;
        }
        const int32_t proc = function_of(interp, *node);
        const size_t count = node->args.size();
        std::array<double, kNumberArgs> numbers{};
        if (proc >= 0 && number_arguments(interp, *node, count, numbers))
            return call_function_number(
                interp, proc, std::span<const double>(numbers.data(), count), number, value);
    }
    if (evaluate_plain_number(interp, node, number)) return true;
    value = evaluate(interp, node);
    return false;
}

}  // namespace

bool is_arithmetic_with_calls(const Interpreter& interp, const ExprNode& node) {
    return node.kind == ExprKind::Operator && is_arithmetic(node.op) &&
           has_function_operand(interp, node);
}

namespace {

// The operator applied to its operands as Values, as the general path applies
// it. Always false (the result is in `other`).
[[gnu::noinline]] bool combine_values(Interpreter& interp, OpKind op, Value left, Value right,
                                      Value& other) {
    // Two texts joined by + reuse the left one's buffer, as the general path does.
    if (op == OpKind::Add && left.is_string() && right.is_string() &&
        left.text().size() + right.text().size() <= interp.text_limit()) {
        left.mutable_text() += right.text();
        other = std::move(left);
        return false;
    }
    other = apply_operator(interp, op, left, right);
    return false;
}

// The right operand and the operator, once the left operand is no plain number.
[[gnu::noinline]] bool finish_after_left_value(Interpreter& interp, const ExprNode& node,
                                               Value left, Value& other) {
    double r = 0.0;
    Value right;
    if (number_or_value(interp, node.right.get(), r, right)) right = Value::of_number(r);
    return combine_values(interp, node.op, std::move(left), std::move(right), other);
}

// Each operand is evaluated once, left first; Values are made only for an
// operand that is no plain number.
[[gnu::always_inline]] inline bool arithmetic_calls_number(Interpreter& interp,
                                                           const ExprNode& node, double& number,
                                                           Value& other) {
    double l = 0.0;
    double r = 0.0;
    if (!number_or_value(interp, node.left.get(), l, other))
        return finish_after_left_value(interp, node, std::move(other), other);
    if (!number_or_value(interp, node.right.get(), r, other))
        return combine_values(interp, node.op, Value::of_number(l), std::move(other), other);
    // The general operator's formulas for two plain numbers.
    switch (node.op) {
        case OpKind::Add:
            number = l + r;
            return true;
        case OpKind::Sub:
            number = l - r;
            return true;
        case OpKind::Mul:
            number = l * r;
            return true;
        case OpKind::Or:
        case OpKind::Xor:
        case OpKind::And:
        case OpKind::Not:
        case OpKind::Eq:
        case OpKind::Ne:
        case OpKind::Lt:
        case OpKind::Gt:
        case OpKind::Le:
        case OpKind::Ge:
        case OpKind::Concat:
        case OpKind::Div:
        case OpKind::Pow:
        case OpKind::IntDiv:
        case OpKind::Mod:
            break;
    }
    return combine_values(interp, node.op, Value::of_number(l), Value::of_number(r), other);
}

}  // namespace

bool arithmetic_with_calls_number(Interpreter& interp, const ExprNode& node, double& number,
                                  Value& other) {
    return arithmetic_calls_number(interp, node, number, other);
}

bool assign_arithmetic_with_calls(Interpreter& interp, const ExprNode& node, int32_t var_id,
                                  Value& other) {
    double number = 0.0;
    if (!arithmetic_calls_number(interp, node, number, other)) return false;
    interp.variables.assign_number(var_id, number);
    return true;
}

Value evaluate_arithmetic_with_calls(Interpreter& interp, const ExprNode& node) {
    double number = 0.0;
    Value other;
    if (arithmetic_with_calls_number(interp, node, number, other)) return Value::of_number(number);
    return other;
}

bool may_run_user_code(const Interpreter& interp, const ExprNode* node) {
    if (node == nullptr) return false;
    switch (node->kind) {
        case ExprKind::Number:
        case ExprKind::String:
        case ExprKind::Name:
        case ExprKind::Boolean:
        case ExprKind::Imaginary:
        case ExprKind::Rational:
            return false;
        case ExprKind::Operator:
            return may_run_user_code(interp, node->left.get()) ||
                   may_run_user_code(interp, node->right.get());
        case ExprKind::Call:
            if (node->builtin < 0 && function_of(interp, *node) >= 0) return true;
            for (const ExprPtr& arg : node->args) {
                if (may_run_user_code(interp, arg.get())) return true;
            }
            return false;
    }
    return true;
}

Value call_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    switch (builtin_group(id)) {
        case BuiltinGroup::General:
            return call_general_builtin(interp, id, args);
        case BuiltinGroup::File:
            return call_file_builtin(interp, id, args);
        case BuiltinGroup::Dict:
            return call_dict_builtin(interp, id, args);
        case BuiltinGroup::String:
            return call_string_builtin(interp, id, args);
        case BuiltinGroup::Maths:
            return call_maths_builtin(interp, id, args);
        case BuiltinGroup::Complex:
            return call_complex_builtin(interp, id, args);
        case BuiltinGroup::Rational:
            return call_rational_builtin(interp, id, args);
        case BuiltinGroup::Matrix:
            return call_matrix_builtin(interp, id, args);
    }
    return Value{};
}

namespace {

// A name that is neither a built-in nor a FUNCTION with at most two arguments:
// an array read (or an unknown name). Only the subscripts' numbers matter, so
// they are taken as they are evaluated, without the general argument record.
Value evaluate_element_read(Interpreter& interp, const ExprNode& node) {
    double number = 0.0;
    if (evaluate_plain_number(interp, &node, number)) return Value::of_number(number);
    const auto argc = static_cast<int32_t>(node.args.size());
    std::array<Value, 2> values;
    for (int32_t i = 0; i < argc; ++i)
        values[static_cast<size_t>(i)] = evaluate(interp, node.args[static_cast<size_t>(i)].get());
    if (const ArrayRecord* array =
            interp.arrays.find_array_cached(node.text, node.array_index, node.array_generation)) {
        const CallArgs args{
            node, argc, {std::move(values[0]), std::move(values[1]), Value{}}, nullptr};
        const bool has_first = argc > 0 && node.args[0] != nullptr;
        return read_array_element(interp, *array, node.text, argc, has_first, subscript(args, 0),
                                  subscript(args, 1));
    }
    interp.report("Unknown function or array: " + node.text);
    return Value{};
}

}  // namespace

Value evaluate_call(Interpreter& interp, const ExprNode& node) {
    // Procedures are fixed once parsed, so whether the name is a FUNCTION can be
    // decided before the arguments run; arrays are looked up only after them.
    if (node.builtin < 0 && node.args.size() <= 2 && function_of(interp, node) < 0)
        return evaluate_element_read(interp, node);
    if (node.builtin < 0 && node.args.size() <= kNumberArgs) {
        const int32_t proc = function_of(interp, node);
        std::array<double, kNumberArgs> numbers{};
        if (proc >= 0 && number_arguments(interp, node, node.args.size(), numbers))
            return call_procedure_numbers(
                interp, proc, std::span<const double>(numbers.data(), node.args.size()));
    }

    if (node.builtin >= 0 && node.args.size() <= static_cast<size_t>(CallArgs::kPreEvaluated)) {
        const auto id = static_cast<BuiltinId>(node.builtin);
        const uint32_t text_mask = text_argument_mask(id, static_cast<int32_t>(node.args.size()));
        if (text_mask != 0) return call_with_texts(interp, node, id, text_mask);
    }

    CallArgs args{node, static_cast<int32_t>(node.args.size()), {}, nullptr};
    for (int32_t i = 0; i < CallArgs::kPreEvaluated && i < args.argc; ++i) {
        args.a[static_cast<size_t>(i)] = evaluate(interp, node.args[static_cast<size_t>(i)].get());
    }

    if (node.builtin >= 0) return call_builtin(interp, static_cast<BuiltinId>(node.builtin), args);

    const int32_t proc = function_of(interp, node);
    if (proc >= 0) return call_user_function(interp, proc, args);

    // Arrays come and go at run time (DIM, ERASE, CLEAR), so they are looked up
    // on every read; the table caches the answer for this node's name text.
    if (const ArrayRecord* array = interp.arrays.find_array_fixed(node.text)) {
        const bool has_first = args.argc > 0 && node.args[0] != nullptr;
        return read_array_element(interp, *array, node.text, args.argc, has_first,
                                  subscript(args, 0), subscript(args, 1));
    }

    interp.report("Unknown function or array: " + node.text);
    return Value{};
}

}  // namespace mirvel
