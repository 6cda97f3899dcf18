// Assignment (plain and compound), substring assignment, SWAP and INC/DEC.
//
// Where a numeric variable is read as a plain number (SWAP, INC/DEC, the plain
// compound operators) it is read as the value its stored text gives back, so a
// boolean counts 1 or 0, a rational its quotient and a complex its real part;
// parsing the text as a bare number would turn "true" or "RAT:3/4" into 0.
#include "exec/assignment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "driver/interpreter.h"
#include "eval/call.h"
#include "eval/evaluator.h"
#include "eval/numeric_code.h"
#include "exec/statements.h"
#include "numeric/complex.h"
#include "numeric/rational.h"
#include "parser/parser.h"
#include "runtime/number_results.h"
#include "runtime/text.h"

namespace mirvel {

// ---- shared helpers ----

std::string_view trim_name(std::string_view name) {
    return trim_spaces(name);
}

std::string lower_name(std::string_view name) {
    return lower_ascii(name);
}

bool is_string_target(Interpreter& interp, std::string_view name) {
    if (!name.empty() && name.back() == '$') return true;
    if (interp.string_decls.used() == 0) return false;
    const std::string* declared = interp.string_decls.find(lower_name(name));
    return declared != nullptr && *declared == "1";
}

bool stop_with(Interpreter& interp, std::string_view prefix, std::string_view name) {
    std::string message(prefix);
    message += name;
    interp.report(message);
    interp.stop();
    return true;
}

bool stopped(const Interpreter& interp) {
    return interp.pc == Interpreter::kStopPc;
}

int64_t evaluate_subscript(Interpreter& interp, const ExprNode* node) {
    return subscript_of(evaluate(interp, node).number());
}

bool ReservedTargets::decide(int32_t var_id, std::string_view name) {
    if (var_id < 0) return mirvel::is_reserved(name);
    const auto slot = static_cast<size_t>(var_id);
    if (slot >= states_.size()) states_.resize(slot + 1, State::Unknown);
    if (states_[slot] == State::Unknown)
        states_[slot] = mirvel::is_reserved(name) ? State::Reserved : State::Free;
    return states_[slot] == State::Reserved;
}

namespace {

int32_t id_of(Interpreter& interp, const VarRef& ref) {
    return ref.var_id >= 0 ? ref.var_id : interp.variables.intern(ref.name);
}

// The array a statement names, looked up again when the table changed while
// `held` was in use (an expression may call a FUNCTION that DIMs or ERASEs).
ArrayRecord* refresh(Interpreter& interp, ArrayRecord* held, uint64_t generation,
                     std::string_view name) {
    if (held != nullptr && interp.arrays.generation() == generation) return held;
    return interp.arrays.find_array(name);
}

int64_t nearest_integer(double x) {
    return saturate_to_int64(std::nearbyint(x));
}

// "\=": both sides rounded to the nearest integer (halves to even), the
// quotient truncated toward zero; 0 for a zero divisor.
double integer_quotient(double o, double v) {
    const int64_t divisor = nearest_integer(v);
    if (divisor == 0) return 0.0;
    const int64_t dividend = nearest_integer(o);
    if (dividend == std::numeric_limits<int64_t>::min() && divisor == -1)
        return -static_cast<double>(dividend);
    return static_cast<double>(dividend / divisor);
}

// The compound operators on plain numbers; `op` is the first character of the
// operator text ("+=" gives '+').
double plain_compound(char op, double o, double v) {
    switch (op) {
        case '+':
            return o + v;
        case '-':
            return o - v;
        case '*':
            return o * v;
        case '/':
            return v == 0 ? 0.0 : o / v;
        case '\\':
            return integer_quotient(o, v);
        case '^':
            return std::pow(o, v);
        default:
            return o;
    }
}

OpKind operator_of(char op) {
    return op == '\\' ? OpKind::IntDiv : OpKind::Pow;
}

bool type_mismatch(Interpreter& interp, const AssignStmt& s, std::string_view name) {
    std::string prefix = "Type mismatch in " + s.op + ": ";
    return stop_with(interp, prefix, name);
}

bool is_concatenation(char op, bool string_target) {
    return op == '&' || (op == '+' && string_target);
}

// ' target = value : a whole TYPE record copied field by field from the
// instance the expression names.
bool assign_whole_record(Interpreter& interp, const AssignStmt& s, std::string_view name,
                         const std::string& type) {
    const ExprNode* source = s.value.get();
    if (source == nullptr || source->kind != ExprKind::Name)
        return stop_with(interp,
                         "Runtime error: Expected variable of type " + type + " in assignment");
    const std::string_view source_name = trim_name(source->text);
    const std::string source_type = interp.type_instances.get(lower_name(source_name));
    if (source_type != type) {
        return stop_with(interp, "Runtime error: Type mismatch in struct assignment (" + type +
                                     " vs " + source_type + ")");
    }
    const int32_t index = interp.program.types.find_type(type);
    if (index < 0) return false;
    for (const TypeField& field : interp.program.types.types[static_cast<size_t>(index)].fields) {
        const int32_t from = interp.variables.intern(std::string(source_name) + "." + field.name);
        const int32_t to = interp.variables.intern(std::string(name) + "." + field.name);
        interp.variables.restore_cell(to, interp.variables.cell(from));
    }
    return false;
}

// Stores into an element: the array must exist with as many dimensions as
// subscripts are written, and take the value's kind.
bool store_element(Interpreter& interp, const AssignStmt& s, std::string_view name, Value& value) {
    ArrayRecord* a = interp.arrays.find_array_fixed(s.target.name);
    if (a == nullptr) return stop_with(interp, "Subscripted variable not dimensioned: ", name);
    const int32_t written = s.index2 != nullptr ? 2 : 1;
    if (written != a->dims)
        return stop_with(interp, "Wrong number of dimensions for array: ", name);
    const uint64_t generation = interp.arrays.generation();
    const int64_t i = evaluate_subscript(interp, s.index1.get());
    const int64_t j = s.index2 != nullptr ? evaluate_subscript(interp, s.index2.get()) : 0;
    a = refresh(interp, a, generation, name);
    if (a == nullptr) return stop_with(interp, "Subscripted variable not dimensioned: ", name);
    const int64_t pos = a->position_of(i, s.index2 != nullptr, j);
    if (pos < 0) return stop_with(interp, "Subscript out of range: ", name);
    if (a->isString) {
        if (value.is_number()) return stop_with(interp, "Type mismatch: ", name);
        a->strings[static_cast<size_t>(pos)] = value.take_text();
    } else {
        if (!value.is_number()) return stop_with(interp, "Type mismatch: ", name);
        a->numbers[static_cast<size_t>(pos)] = value.number();
    }
    return stopped(interp);
}

// Stores x into element i of the statement's one-dimensional numeric array,
// finding it by name, and remembers its storage for the next store. False when
// the array is no such array or i is out of range (nothing is stored then).
[[gnu::noinline]] bool store_found_element(Interpreter& interp, const AssignStmt& s, double x,
                                           double i) {
    ArrayRecord* a =
        interp.arrays.find_array_cached(s.target.name, s.array_index, s.array_generation);
    if (a == nullptr || a->isString || a->dims != 1) return false;
    const int64_t pos = a->position_of(subscript_of(i), false, 0);
    if (pos < 0) return false;
    interp.arrays.remember_view(*a, s.element_view);
    a->numbers[static_cast<size_t>(pos)] = x;
    return true;
}

// ' v = number, v(i [, j]) = number : a value computed on doubles stored into a
// numeric variable, or an element of a numeric array, without building a
// Value. False when the general path must run the statement; nothing has
// happened then, since a value and subscripts computed on doubles have no
// effects.
bool assign_plain_number(Interpreter& interp, const AssignStmt& s) {
    double x = 0.0;
    if (!evaluate_plain_number(interp, s.value.get(), x)) return false;
    if (s.index1 == nullptr) {
        interp.variables.assign_number(s.target.var_id, x);
        return true;
    }
    double i = 0.0;
    double j = 0.0;
    if (!evaluate_plain_number(interp, s.index1.get(), i)) return false;
    if (s.index2 != nullptr && !evaluate_plain_number(interp, s.index2.get(), j)) return false;
    if (s.index2 == nullptr) {
        if (double* at = nullptr; interp.arrays.view_element(s.element_view, i, at)) {
            *at = x;
            return true;
        }
        return store_found_element(interp, s, x, i);
    }
    ArrayRecord* a =
        interp.arrays.find_array_cached(s.target.name, s.array_index, s.array_generation);
    if (a == nullptr || a->isString || a->dims != 2) return false;
    const int64_t pos = a->position_of(subscript_of(i), true, subscript_of(j));
    if (pos < 0) return false;
    a->numbers[static_cast<size_t>(pos)] = x;
    return true;
}

// Inlined: the plain assignment runs it on every statement, the append paths rarely.
[[gnu::always_inline]] inline bool store_scalar(Interpreter& interp, const VarRef& target,
                                                std::string_view name, Value&& value) {
    if (is_string_target(interp, name)) {
        if (value.is_number())
            return stop_with(interp, "Type mismatch: cannot assign number to string variable ",
                             name);
    } else if (!value.is_number()) {
        return stop_with(interp, "Type mismatch: cannot assign string to numeric variable ", name);
    }
    interp.variables.assign(id_of(interp, target), std::move(value));
    return stopped(interp);
}

// ---- appending to a string variable in place ----

// Longest chain "v$ = v$ & a & b ..." that appends in place; longer ones take
// the general path (still correct, only slower).
constexpr int32_t kMaxAppendPieces = 8;

bool is_join(const ExprNode* node) {
    return node != nullptr && node->kind == ExprKind::Operator &&
           (node->op == OpKind::Concat || node->op == OpKind::Add);
}

// The operands of "v$ & a & b ..." after v$, in order, with the operator before
// each; the count, or 0 when the expression is no such chain on the target.
int32_t append_chain(const AssignStmt& s, std::array<const ExprNode*, kMaxAppendPieces>& pieces,
                     std::array<OpKind, kMaxAppendPieces>& ops) {
    int32_t count = 0;
    const ExprNode* node = s.value.get();
    for (; is_join(node); node = node->left.get()) {
        if (count == kMaxAppendPieces) return 0;
        pieces[static_cast<size_t>(count)] = node->right.get();
        ops[static_cast<size_t>(count++)] = node->op;
    }
    if (count == 0 || node == nullptr || node->kind != ExprKind::Name ||
        node->constant != ConstantId::None || node->var_id < 0 || node->var_id != s.target.var_id)
        return 0;
    std::reverse(pieces.begin(), pieces.begin() + count);
    std::reverse(ops.begin(), ops.begin() + count);
    return count;
}

// How many pieces the statement appends to its own target in place, decided on
// its first run: the chain's shape, and whether a piece could run a FUNCTION
// (which could assign the target while the statement is under way). Procedures
// are fixed once parsed, so the answer holds for the whole run.
int32_t append_pieces(const Interpreter& interp, const AssignStmt& s) {
    if (s.append_pieces != AssignStmt::kAppendUnknown) return s.append_pieces;
    std::array<const ExprNode*, kMaxAppendPieces> pieces{};
    std::array<OpKind, kMaxAppendPieces> ops{};
    int32_t count = s.op.empty() && s.index1 == nullptr ? append_chain(s, pieces, ops) : 0;
    for (int32_t i = 0; i < count; ++i) {
        if (may_run_user_code(interp, pieces[static_cast<size_t>(i)])) count = 0;
    }
    s.append_pieces = static_cast<int8_t>(count);
    return count;
}

// ' v$ = v$ & a & b ... : the pieces are evaluated in order and, when all are
// strings, appended to the variable's own text. Its old text is never copied,
// so building a long text piece by piece takes linear time. A piece that is not
// a string makes the operators run on copies as usual, with their messages in
// the usual order.
bool append_in_place(Interpreter& interp, const AssignStmt& s, std::string_view name,
                     int32_t count) {
    std::array<const ExprNode*, kMaxAppendPieces> nodes{};
    std::array<OpKind, kMaxAppendPieces> ops{};
    append_chain(s, nodes, ops);
    std::array<Value, kMaxAppendPieces> pieces;
    const int32_t id = s.target.var_id;
    for (int32_t i = 0; i < count; ++i) {
        const auto at = static_cast<size_t>(i);
        pieces[at] = evaluate(interp, nodes[at]);
        const Value& p = pieces[at];
        if (p.is_string()) continue;
        // The pieces cannot assign the target, so reading it now gives what
        // reading it first would.
        Value joined = interp.variables.read(id, true);
        for (size_t j = 0; j < at; ++j) joined.mutable_text() += pieces[j].text();
        joined = apply_operator(interp, ops[at], joined, p);
        for (size_t j = at + 1; j < static_cast<size_t>(count); ++j)
            joined = apply_operator(interp, ops[j], joined, evaluate(interp, nodes[j]));
        return store_scalar(interp, s.target, name, std::move(joined));
    }
    if (stopped(interp)) {
        Value joined = interp.variables.read(id, true);
        for (size_t j = 0; j < static_cast<size_t>(count); ++j)
            joined.mutable_text() += pieces[j].text();
        return store_scalar(interp, s.target, name, std::move(joined));
    }
    const std::string* current = interp.variables.text_view(id);
    size_t length = current != nullptr ? current->size() : interp.variables.stored(id).size();
    for (size_t j = 0; j < static_cast<size_t>(count); ++j) length += pieces[j].text().size();
    if (length > interp.text_limit()) {
        // As the joining operators do: the message, and the empty text stored.
        stop_with(interp, "String too long", "");
        return store_scalar(interp, s.target, name, Value::of_string({}));
    }
    for (size_t j = 0; j < static_cast<size_t>(count); ++j)
        interp.variables.append_text(id, pieces[j].text());
    return false;
}

// Compound operator on an element: the old element combined with the value by
// the plain rules. nullopt when the statement has stopped.
std::optional<Value> compound_element(Interpreter& interp, const AssignStmt& s,
                                      std::string_view name, const Value& value) {
    ArrayRecord* a = interp.arrays.find_array_fixed(s.target.name);
    if (a == nullptr) {
        stop_with(interp, "Array not dimensioned: ", name);
        return std::nullopt;
    }
    const uint64_t generation = interp.arrays.generation();
    const int64_t i = evaluate_subscript(interp, s.index1.get());
    const int64_t j = s.index2 != nullptr ? evaluate_subscript(interp, s.index2.get()) : 0;
    a = refresh(interp, a, generation, name);
    const int64_t pos = a == nullptr ? -1 : a->position_of(i, s.index2 != nullptr, j);
    if (pos < 0) {
        stop_with(interp,
                  a == nullptr ? "Array not dimensioned: " : "Subscript out of range: ", name);
        return std::nullopt;
    }
    const auto at = static_cast<size_t>(pos);
    const char op = s.op[0];
    const bool string_target = is_string_target(interp, name);
    if (is_concatenation(op, string_target)) {
        if (!string_target || value.is_number()) {
            type_mismatch(interp, s, name);
            return std::nullopt;
        }
        std::string text = a->isString ? a->strings[at] : number_text(a->numbers[at]);
        if (text.size() + value.text().size() > interp.text_limit()) {
            stop_with(interp, "String too long", "");
            return std::nullopt;
        }
        text += value.text();
        return Value::of_string(std::move(text));
    }
    if (!value.is_number() || string_target) {
        type_mismatch(interp, s, name);
        return std::nullopt;
    }
    const double old = a->isString ? 0.0 : a->numbers[at];
    return Value::of_number(plain_compound(op, old, value.number()));
}

// Compound operator on a scalar. Complex and rational operands keep exact
// arithmetic and store their result at once; plain numbers and texts give the
// new value to store. nullopt when the statement is finished.
std::optional<Value> compound_scalar(Interpreter& interp, const AssignStmt& s,
                                     std::string_view name, const Value& value) {
    const int32_t id = id_of(interp, s.target);
    const char op = s.op[0];
    const bool string_target = is_string_target(interp, name);
    if (is_concatenation(op, string_target)) {
        if (!string_target || value.is_number()) {
            type_mismatch(interp, s, name);
            return std::nullopt;
        }
        const std::string* current = interp.variables.text_view(id);
        const size_t length =
            current != nullptr ? current->size() : interp.variables.stored(id).size();
        if (length + value.text().size() > interp.text_limit()) {
            stop_with(interp, "String too long", "");
            return std::nullopt;
        }
        interp.variables.append_text(id, value.text());
        return std::nullopt;
    }

    const Value old = interp.variables.read(id, false);
    const bool exact_op = op == '+' || op == '-' || op == '*' || op == '/';
    if (old.is_complex() || value.is_complex()) {
        const Complex z{old.number(), old.is_complex() ? old.imag() : 0.0};
        const Complex w{value.number(), value.is_complex() ? value.imag() : 0.0};
        if (!exact_op) {
            // "\=" and "^=" act as the operator itself would on the two values.
            interp.variables.assign(
                id, apply_operator(interp, operator_of(op), Value::of_complex(z.re, z.im), value));
            return std::nullopt;
        }
        ComplexResult r;
        switch (op) {
            case '+':
                r = complex_add(z, w);
                break;
            case '-':
                r = complex_sub(z, w);
                break;
            case '*':
                r = complex_mul(z, w);
                break;
            default:
                r = complex_div(z, w);
                break;
        }
        interp.variables.assign(id, complex_result_value(interp, r));
        return std::nullopt;
    }
    if (old.is_rational() || value.is_rational()) {
        // A plain side is its nearest integer over 1. One beyond 64 bits has no
        // fraction: the operation is then done on the plain numbers, and said so.
        const RationalResult ra = old.is_rational()
                                      ? RationalResult(Rational{old.rat_num(), old.rat_den()})
                                      : rational_from_integers(old.number(), 1);
        const RationalResult rb = value.is_rational()
                                      ? RationalResult(Rational{value.rat_num(), value.rat_den()})
                                      : rational_from_integers(value.number(), 1);
        const Rational a = ra.value;
        const Rational b = rb.value;
        if (!exact_op) {
            const Value left =
                ra.fault == RationalFault::None ? Value::of_rational(a.num, a.den) : old;
            interp.variables.assign(id, apply_operator(interp, operator_of(op), left, value));
            return std::nullopt;
        }
        if (ra.fault == RationalFault::Overflow || rb.fault == RationalFault::Overflow) {
            report_rational_fault(&interp, ra.fault == RationalFault::Overflow ? ra : rb,
                                  std::string_view(&op, 1));
            interp.variables.assign(
                id, Value::of_number(plain_compound(op, old.number(), value.number())));
            return std::nullopt;
        }
        RationalResult r;
        switch (op) {
            case '+':
                r = rational_add(a, b);
                break;
            case '-':
                r = rational_sub(a, b);
                break;
            case '*':
                r = rational_mul(a, b);
                break;
            default:
                r = rational_div(a, b);
                break;
        }
        interp.variables.assign(id, rational_result_value(&interp, r, std::string_view(&op, 1)));
        return std::nullopt;
    }
    if (!value.is_number() || string_target) {
        type_mismatch(interp, s, name);
        return std::nullopt;
    }
    return Value::of_number(plain_compound(op, old.number(), value.number()));
}

// Whether assign_plain_number may be tried: a plain "=" into a numeric
// variable or element that is no reserved word (the general path's first test).
bool numeric_target(Interpreter& interp, const AssignStmt& s) {
    if (s.numeric_target < 0) {
        const std::string_view name = trim_name(s.target.name);
        const bool numeric = s.op.empty() && !name.empty() && name.back() != '$' &&
                             (s.index1 != nullptr || s.target.var_id >= 0) &&
                             !interp.reserved_targets.is_reserved(s.target.var_id, name);
        s.numeric_target = numeric ? 1 : 0;
    }
    return s.numeric_target == 1;
}

// Whether the statement's value is arithmetic with a FUNCTION call as an
// operand; procedures are fixed once parsed, so the answer holds for the run.
bool value_has_calls(const Interpreter& interp, const AssignStmt& s) {
    if (s.value_calls < 0)
        s.value_calls = s.value != nullptr && is_arithmetic_with_calls(interp, *s.value) ? 1 : 0;
    return s.value_calls == 1;
}

// Whether assign_with_calls may run the statement: no TYPE instance or string
// declaration can change what the target means, and the stack has room (the
// general path reports a low stack itself).
bool assign_with_calls_applies(const Interpreter& interp) {
    return interp.type_instances.used() == 0 && interp.string_decls.used() == 0 &&
           !interp.stack_low();
}

// ' v = f(a) + f(b) into a numeric variable: a plain-number result goes
// straight into the variable, without a Value; any other result is stored as
// the general path stores it.
[[gnu::noinline]] bool assign_with_calls(Interpreter& interp, const AssignStmt& s) {
    Value other;
    if (assign_arithmetic_with_calls(interp, *s.value, s.target.var_id, other))
        return stopped(interp);
    return store_scalar(interp, s.target, trim_name(s.target.name), std::move(other));
}

// Everything but the common numeric case, kept out of line so that case pays
// for no stack frame.
[[gnu::noinline]] bool assign_in_general(Interpreter& interp, const AssignStmt& s) {
    if (numeric_target(interp, s)) {
        if (s.index1 == nullptr && value_has_calls(interp, s) && assign_with_calls_applies(interp))
            return assign_with_calls(interp, s);
        if (assign_plain_number(interp, s)) return false;
        // The general path's tests all pass for a numeric variable while no
        // TYPE instance or string declaration exists: only the value is left.
        if (s.index1 == nullptr && interp.type_instances.used() == 0 &&
            interp.string_decls.used() == 0) {
            Value value = evaluate(interp, s.value.get());
            return store_scalar(interp, s.target, trim_name(s.target.name), std::move(value));
        }
    }
    const std::string_view name = trim_name(s.target.name);
    if (interp.reserved_targets.is_reserved(s.target.var_id, name))
        return stop_with(interp, "Cannot reassign constant or keyword: ", name);
    const bool indexed = s.index1 != nullptr;
    if (!indexed && interp.type_instances.used() > 0) {
        const std::string* type = interp.type_instances.find(lower_name(name));
        if (type != nullptr && !type->empty()) return assign_whole_record(interp, s, name, *type);
    }

    if (!indexed) {
        const int32_t pieces = append_pieces(interp, s);
        if (pieces > 0 && is_string_target(interp, name))
            return append_in_place(interp, s, name, pieces);
    }

    Value value = evaluate(interp, s.value.get());
    if (!s.op.empty()) {
        std::optional<Value> combined = indexed ? compound_element(interp, s, name, value)
                                                : compound_scalar(interp, s, name, value);
        if (!combined) return stopped(interp);
        value = *std::move(combined);
    }
    if (indexed) return store_element(interp, s, name, value);
    return store_scalar(interp, s.target, name, std::move(value));
}

}  // namespace

bool execute_assign_with_calls(Interpreter& interp, const AssignStmt& s) {
    return assign_with_calls(interp, s);
}

// ' [LET] name [(s1 [, s2])] (= | op=) expression
// The statement loop has tried the quick paths first (assign_quickly in
// run_loop.cpp); of those, only an element store through a stale view is
// left, which finds its array by name and refills the view.
bool execute_assign(Interpreter& interp, const AssignStmt& s) {
    if (s.numeric_target == 1 && s.value != nullptr && s.index1 != nullptr && s.index2 == nullptr &&
        interp.numeric_names_are_plain()) {
        double x = 0.0;
        double i = 0.0;
        if (quick_number(interp, *s.value, x) && quick_shifted_number(interp, *s.index1, i) &&
            store_found_element(interp, s, x, i))
            return false;
    }
    return assign_in_general(interp, s);
}

// ' LEFT$|MID$|RIGHT$ (v, n [, length]) = text : overwrite part of v's text in place
bool execute_substr_assign(Interpreter& interp, const SubstrAssignStmt& s) {
    const int32_t id = id_of(interp, s.variable);
    const Value replacement = evaluate(interp, s.value.get());
    const std::string& r = replacement.text();
    const int64_t n = evaluate_subscript(interp, s.arg1.get());
    std::string t = interp.variables.stored(id);
    const auto t_size = static_cast<int64_t>(t.size());
    const auto r_size = static_cast<int64_t>(r.size());

    switch (s.function) {
        case SubstrFunction::Left:
            if (n >= 1 && !t.empty()) {
                const int64_t k = std::min({n, t_size, r_size});
                t.replace(0, static_cast<size_t>(k), r, 0, static_cast<size_t>(k));
            }
            break;
        case SubstrFunction::Right:
            if (n >= 1 && !t.empty()) {
                const int64_t k = std::min({n, t_size, r_size});
                t.replace(static_cast<size_t>(t_size - k), static_cast<size_t>(k), r, 0,
                          static_cast<size_t>(k));
            }
            break;
        case SubstrFunction::Mid:
            if (n >= 1 && n <= t_size && !r.empty()) {
                int64_t limit = r_size;
                if (s.arg2 != nullptr) {
                    // The length is evaluated only once the start has been accepted.
                    const int64_t length = evaluate_subscript(interp, s.arg2.get());
                    limit = length >= 1 ? std::min(length, r_size) : 0;
                }
                const int64_t k = std::min(limit, t_size - n + 1);
                t.replace(static_cast<size_t>(n - 1), static_cast<size_t>(k), r, 0,
                          static_cast<size_t>(k));
            }
            break;
    }
    interp.variables.assign_text(id, t);
    return stopped(interp);
}

namespace {

// One side of a SWAP: a scalar variable or one element of an array.
struct SwapSide {
    SwapSide(const VarRef& r, const ExprNode* i, std::string_view n, bool s)
        : ref(r), index(i), name(n), is_string(s) {}

    const VarRef& ref;
    const ExprNode* index;
    std::string_view name;
    bool is_string;
    int64_t position = -1;  // element sides, once read
    std::string text;       // the value read, for string sides
    double number = 0.0;    // the value read, for numeric sides
};

// Reads one side; false (after the message) when its element is out of range.
bool read_side(Interpreter& interp, SwapSide& side) {
    if (side.index == nullptr) {
        const int32_t id = id_of(interp, side.ref);
        if (side.is_string)
            side.text = interp.variables.stored(id);
        else
            side.number = interp.variables.read_number(id);
        return true;
    }
    ArrayRecord* a = interp.arrays.find_array_fixed(side.ref.name);
    if (a != nullptr) {
        const uint64_t generation = interp.arrays.generation();
        const int64_t i = evaluate_subscript(interp, side.index);
        a = refresh(interp, a, generation, side.name);
        // One subscript: on a two-dimensional array it names the row's first column.
        if (a != nullptr) side.position = a->position_of(i, false, 0);
    }
    if (side.position < 0) {
        stop_with(interp, "Subscript out of range in SWAP: ", side.name);
        return false;
    }
    const auto at = static_cast<size_t>(side.position);
    if (side.is_string)
        side.text = a->isString ? a->strings[at] : number_text(a->numbers[at]);
    else
        side.number = a->isString ? parse_number(a->strings[at]) : a->numbers[at];
    return true;
}

// Writes `from`'s value into `to`.
void write_side(Interpreter& interp, const SwapSide& to, const SwapSide& from) {
    if (to.index == nullptr) {
        const int32_t id = id_of(interp, to.ref);
        if (to.is_string)
            interp.variables.assign_text(id, from.text);
        else
            interp.variables.assign(id, Value::of_number(from.number));
        return;
    }
    ArrayRecord* a = interp.arrays.find_array_fixed(to.ref.name);
    if (a == nullptr || to.position >= a->element_count()) return;
    const auto at = static_cast<size_t>(to.position);
    if (a->isString)
        a->strings[at] = to.is_string ? from.text : number_text(from.number);
    else
        a->numbers[at] = to.is_string ? parse_number(from.text) : from.number;
}

void swap_whole_arrays(ArrayRecord& a, ArrayRecord& b) {
    if (&a == &b) return;
    std::swap(a.isString, b.isString);
    std::swap(a.dims, b.dims);
    std::swap(a.lower1, b.lower1);
    std::swap(a.upper1, b.upper1);
    std::swap(a.lower2, b.lower2);
    std::swap(a.upper2, b.upper2);
    a.numbers.swap(b.numbers);
    a.strings.swap(b.strings);
}

}  // namespace

// ' SWAP a [(i)], b [(j)]
bool execute_swap(Interpreter& interp, const SwapStmt& s) {
    const std::string_view first_name = trim_name(s.first.name);
    const std::string_view second_name = trim_name(s.second.name);
    SwapSide a{s.first, s.first_index.get(), first_name, is_string_target(interp, first_name)};
    SwapSide b{s.second, s.second_index.get(), second_name, is_string_target(interp, second_name)};
    if (a.is_string != b.is_string) {
        return stop_with(interp, "Type mismatch in SWAP: ",
                         std::string(first_name) + ", " + std::string(second_name));
    }

    ArrayRecord* first_array =
        a.index == nullptr ? interp.arrays.find_array_fixed(s.first.name) : nullptr;
    ArrayRecord* second_array =
        b.index == nullptr ? interp.arrays.find_array_fixed(s.second.name) : nullptr;
    if (first_array != nullptr || second_array != nullptr) {
        if (first_array == nullptr || second_array == nullptr)
            return stop_with(interp, "Cannot SWAP whole array with scalar variable");
        // Contents and shape change places; each record keeps its name.
        swap_whole_arrays(*first_array, *second_array);
        interp.arrays.storage_changed();
        return false;
    }

    if (!read_side(interp, a) || !read_side(interp, b)) return true;
    write_side(interp, a, b);
    write_side(interp, b, a);
    return stopped(interp);
}

// ' INC|DEC v [(i [, j])] [, amount]  and  v++ / v--
bool execute_inc_dec(Interpreter& interp, const IncDecStmt& s) {
    double amount = s.amount != nullptr ? evaluate(interp, s.amount.get()).number() : 1.0;
    if (s.is_decrement) amount = -amount;
    const std::string_view name = trim_name(s.variable.name);

    if (s.index1 != nullptr) {
        ArrayRecord* a = interp.arrays.find_array_fixed(s.variable.name);
        if (a == nullptr || a->isString) return stop_with(interp, "Invalid array in INC/DEC");
        const uint64_t generation = interp.arrays.generation();
        const int64_t i = evaluate_subscript(interp, s.index1.get());
        const int64_t j = s.index2 != nullptr ? evaluate_subscript(interp, s.index2.get()) : 0;
        a = refresh(interp, a, generation, name);
        if (a == nullptr || a->isString) return stop_with(interp, "Invalid array in INC/DEC");
        const int64_t pos = a->position_of(i, s.index2 != nullptr, j);
        if (pos < 0) return stop_with(interp, "Subscript out of range in INC/DEC: ", name);
        a->numbers[static_cast<size_t>(pos)] += amount;
        return stopped(interp);
    }

    if (is_string_target(interp, name)) return stop_with(interp, "Type mismatch in INC/DEC");
    const int32_t id = id_of(interp, s.variable);
    interp.variables.assign(id, Value::of_number(interp.variables.read_number(id) + amount));
    return stopped(interp);
}

}  // namespace mirvel
