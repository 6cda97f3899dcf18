// Expression evaluation: literals, names, and the operator table with its three
// arithmetic paths (rational, complex, general). Call nodes go to eval/call.
//
// Everything the parser could resolve is already in the node: the operator is an
// OpKind, a named constant a ConstantId, a variable an interned id. Nothing is
// compared as text here except the rare TYPE-instance and string-declaration
// lookups, which are skipped while their tables are empty.
#include "eval/evaluator.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "driver/interpreter.h"
#include "eval/call.h"
#include "eval/numeric_code.h"
#include "numeric/complex.h"
#include "numeric/rational.h"
#include "numeric/scalar_math.h"
#include "runtime/number_results.h"
#include "runtime/text.h"

namespace mirvel {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTau = 6.283185307179586;
constexpr double kEuler = 2.718281828459045;
constexpr double kEpsilon = 2.220446049250313e-16;  // 2 to the power -52

Value date_text(Interpreter& interp) {
    const LocalTime t = interp.clock().local_time();
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", t.month, t.day, t.year);
    return Value::of_string(buffer);
}

Value time_text(Interpreter& interp) {
    const LocalTime t = interp.clock().local_time();
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return Value::of_string(buffer);
}

// The named constant, or nullopt for ConstantId::None.
std::optional<Value> constant_value(Interpreter& interp, ConstantId id) {
    switch (id) {
        case ConstantId::None:
            return std::nullopt;
        case ConstantId::Pi:
            return Value::of_number(kPi);
        case ConstantId::Tau:
            return Value::of_number(kTau);
        case ConstantId::Euler:
            return Value::of_number(kEuler);
        case ConstantId::Epsilon:
            return Value::of_number(kEpsilon);
        case ConstantId::Null:
            return Value{};
        case ConstantId::Inf:
            return Value::of_number(std::numeric_limits<double>::infinity());
        case ConstantId::Nan:
            // 0/0 on x86 gives the default NaN, whose sign bit is set; scripts see
            // that sign, since nan prints as "-nan".
            return Value::of_number(std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0));
        case ConstantId::Date:
            return date_text(interp);
        case ConstantId::Time:
            return time_text(interp);
        case ConstantId::Timer:
            return Value::of_number(interp.clock().now_seconds());
        case ConstantId::Rnd:
            return Value::of_number(interp.random().next());
    }
    return std::nullopt;
}

}  // namespace

double fixed_constant_number(Interpreter& interp, ConstantId id) {
    return constant_value(interp, id)->number();
}

namespace {

// A Name node is a named constant, a whole TYPE record, or a variable, in that order.
Value evaluate_name(Interpreter& interp, const ExprNode& node) {
    if (node.constant != ConstantId::None) {
        if (auto constant = constant_value(interp, node.constant)) return *std::move(constant);
    }
    const bool check_records = interp.type_instances.used() > 0;
    const bool check_decls = interp.string_decls.used() > 0;
    // The plain variable read, with nothing to look up by text.
    if (!check_records && !check_decls && node.var_id >= 0)
        return interp.variables.read(node.var_id, node.string_name);

    const std::string_view name = trim_spaces(node.text);
    std::string key;
    if (check_records || check_decls) key = lower_ascii(name);

    // A TYPE instance is passed around by its name; procedures bind records by it.
    if (check_records) {
        const std::string* type_name = interp.type_instances.find(key);
        if (type_name != nullptr && !type_name->empty()) return Value::of_string(std::string(name));
    }

    bool is_string = node.string_name;
    int32_t id = node.var_id;
    if (id < 0) {
        // A node built outside the parser has no interned id yet.
        id = interp.variables.intern(name);
        is_string = !name.empty() && name.back() == '$';
    }
    if (!is_string && check_decls) {
        const std::string* declared = interp.string_decls.find(key);
        is_string = declared != nullptr && *declared == "1";
    }
    return interp.variables.read(id, is_string);
}

Value stopping_error(Interpreter& interp, std::string_view message) {
    interp.report(message);
    interp.stop();
    return Value{};
}

// The text the overflow message names for a rational operator.
std::string_view rational_operation(OpKind op) {
    switch (op) {
        case OpKind::Add:
            return "+";
        case OpKind::Sub:
            return "-";
        case OpKind::Mul:
            return "*";
        case OpKind::Div:
            return "/";
        case OpKind::Pow:
            return "^";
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
        case OpKind::IntDiv:
        case OpKind::Mod:
            return {};
    }
    return {};
}

Value out_of_stack(Interpreter& interp) {
    interp.stop_out_of_stack();
    return Value{};
}

// An operand as an exact fraction; a plain one too large for 64 bits has none.
std::optional<Rational> as_rational(const Value& v) {
    if (v.is_rational()) return Rational{v.rat_num(), v.rat_den()};
    const RationalResult r = rational_from_double(v.number());
    if (r.fault != RationalFault::None) return std::nullopt;
    return r.value;
}

// A whole exponent as a 64-bit integer. Doubles beyond the 64-bit range are
// even, so they saturate to an even number and (-1) ^ 1e30 stays 1.
int64_t whole_exponent(double e) {
    const int64_t n = saturate_to_int64(e);
    return n == std::numeric_limits<int64_t>::max() ? n - 1 : n;
}

// Both operands exact fractions (a plain operand is converted first). nullopt
// hands the operator on to the next path.
std::optional<Value> rational_operator(Interpreter& interp, OpKind op, const Value& left,
                                       const Value& right) {
    // A fractional exponent leaves exact arithmetic: the general path takes the
    // real power of the two quotients.
    if (op == OpKind::Pow && right.number() != std::trunc(right.number())) return std::nullopt;
    const std::optional<Rational> a = as_rational(left);
    // A power needs only its exponent's number, never a fraction of it.
    const std::optional<Rational> b =
        op == OpKind::Pow ? std::optional<Rational>(Rational{}) : as_rational(right);
    const std::string_view operation = rational_operation(op);
    if (!a || !b) {
        // A plain operand beyond 64 bits: the exact result cannot be held, so
        // the general path gives the nearest plain number (comparisons of the
        // two numbers are exact enough and say nothing).
        if (!operation.empty())
            report_rational_fault(
                &interp, rational_from_double(!a ? left.number() : right.number()), operation);
        return std::nullopt;
    }
    switch (op) {
        case OpKind::Add:
            return rational_result_value(&interp, rational_add(*a, *b), operation);
        case OpKind::Sub:
            return rational_result_value(&interp, rational_sub(*a, *b), operation);
        case OpKind::Mul:
            return rational_result_value(&interp, rational_mul(*a, *b), operation);
        case OpKind::Div:
            return rational_result_value(&interp, rational_div(*a, *b), operation);
        case OpKind::Pow:
            return rational_result_value(&interp, rational_pow(*a, whole_exponent(right.number())),
                                         operation);
        case OpKind::Eq:
            return Value::of_boolean(rational_equal(*a, *b));
        case OpKind::Ne:
            return Value::of_boolean(!rational_equal(*a, *b));
        case OpKind::Lt:
            return Value::of_boolean(rational_compare(*a, *b) < 0);
        case OpKind::Gt:
            return Value::of_boolean(rational_compare(*a, *b) > 0);
        case OpKind::Le:
            return Value::of_boolean(rational_compare(*a, *b) <= 0);
        case OpKind::Ge:
            return Value::of_boolean(rational_compare(*a, *b) >= 0);
        case OpKind::Or:
        case OpKind::Xor:
        case OpKind::And:
        case OpKind::Not:
        case OpKind::Concat:
        case OpKind::IntDiv:
        case OpKind::Mod:
            return std::nullopt;
    }
    return std::nullopt;
}

Value from_complex(Complex z) {
    return Value::of_complex(z.re, z.im);
}

Complex as_complex(const Value& v) {
    return Complex{v.number(), v.is_complex() ? v.imag() : 0.0};
}

// Both operands read as complex numbers (a plain operand has imaginary part 0).
std::optional<Value> complex_operator(Interpreter& interp, OpKind op, const Value& left,
                                      const Value& right) {
    const Complex z = as_complex(left);
    const Complex w = as_complex(right);
    switch (op) {
        case OpKind::Add:
            return from_complex(complex_add(z, w));
        case OpKind::Sub:
            return from_complex(complex_sub(z, w));
        case OpKind::Mul:
            return from_complex(complex_mul(z, w));
        case OpKind::Div:
            return complex_result_value(interp, complex_div(z, w));
        case OpKind::Pow:
            return from_complex(complex_pow(z, w));
        case OpKind::Eq:
            return Value::of_boolean(complex_equal(z, w));
        case OpKind::Ne:
            return Value::of_boolean(!complex_equal(z, w));
        case OpKind::Or:
        case OpKind::Xor:
        case OpKind::And:
        case OpKind::Not:
        case OpKind::Lt:
        case OpKind::Gt:
        case OpKind::Le:
        case OpKind::Ge:
        case OpKind::Concat:
        case OpKind::IntDiv:
        case OpKind::Mod:
            return std::nullopt;
    }
    return std::nullopt;
}

// Integer division and MOD round both operands to whole numbers, ties to even
// (a NaN counts as 0), and then compute exactly: in 64-bit integers when both
// fit, else on the doubles themselves, where fmod is exact and the quotient is
// taken from the exact remainder. rint rounds in the default mode and, unlike
// nearbyint, needs no floating-point environment save, which matters in loops.

// -2^63 <= x < 2^63: the whole doubles that convert to int64_t exactly.
Value integer_divide(Interpreter& interp, double left, double right, bool remainder) {
    const double divisor = whole_operand(right);
    const double dividend = whole_operand(left);
    if (divisor == 0) {
        interp.report(remainder ? "Division by zero in MOD" : "Division by zero in \\");
        return Value{};
    }
    // + 0.0 writes a zero result as 0, never -0.
    return Value::of_number(integer_result(dividend, divisor, remainder) + 0.0);
}

// Ordering: two strings by their bytes (a proper prefix is smaller); anything
// else by the number fields, where a NaN makes every ordering false.
int string_order(const Value& left, const Value& right) {
    const int c = left.text().compare(right.text());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool both_strings(const Value& left, const Value& right) {
    return !left.is_number() && !right.is_number();
}

// Joined texts stay within the run's text limit: a doubling loop stops with a
// message instead of exhausting memory. The empty text lets a string assignment
// complete quietly.
Value joined_text(Interpreter& interp, const Value& left, const Value& right) {
    if (left.text().size() + right.text().size() > interp.text_limit()) {
        stopping_error(interp, "String too long");
        return Value::of_string({});
    }
    return Value::of_string(left.text() + right.text());
}

Value general_operator(Interpreter& interp, OpKind op, const Value& left, const Value& right) {
    const double l = left.number();
    const double r = right.number();
    switch (op) {
        case OpKind::Concat:
            if (!both_strings(left, right))
                return stopping_error(interp,
                                      "Type mismatch: '&' operator requires string operands");
            return joined_text(interp, left, right);
        case OpKind::Add:
            if (left.is_number() && right.is_number()) return Value::of_number(l + r);
            if (both_strings(left, right)) return joined_text(interp, left, right);
            return stopping_error(interp, "Type mismatch: cannot mix number and string with '+'");
        case OpKind::Sub:
            return Value::of_number(l - r);
        case OpKind::Mul:
            return Value::of_number(l * r);
        case OpKind::Div:
            // Dividing by zero is quietly 0: scripts rely on it to avoid guards.
            if (r == 0 || std::isnan(r)) return Value{};
            return Value::of_number(l / r);
        case OpKind::Pow:
            return Value::of_number(std::pow(l, r));
        case OpKind::IntDiv:
            return integer_divide(interp, l, r, false);
        case OpKind::Mod:
            return integer_divide(interp, l, r, true);
        case OpKind::Lt:
            if (both_strings(left, right)) return Value::of_boolean(string_order(left, right) < 0);
            return Value::of_boolean(l < r);
        case OpKind::Gt:
            if (both_strings(left, right)) return Value::of_boolean(string_order(left, right) > 0);
            return Value::of_boolean(l > r);
        case OpKind::Le:
            if (both_strings(left, right)) return Value::of_boolean(string_order(left, right) <= 0);
            return Value::of_boolean(l <= r);
        case OpKind::Ge:
            if (both_strings(left, right)) return Value::of_boolean(string_order(left, right) >= 0);
            return Value::of_boolean(l >= r);
        case OpKind::Eq:
            // A number against a string compares texts, and a number's text is empty.
            if (left.is_number() && right.is_number()) return Value::of_boolean(l == r);
            return Value::of_boolean(left.text() == right.text());
        case OpKind::Ne:
            if (left.is_number() && right.is_number()) return Value::of_boolean(l != r);
            return Value::of_boolean(left.text() != right.text());
        case OpKind::And:
            return Value::of_boolean(operator_truth(left) && operator_truth(right));
        case OpKind::Or:
            return Value::of_boolean(operator_truth(left) || operator_truth(right));
        case OpKind::Xor:
            return Value::of_boolean(condition_truth(left) != condition_truth(right));
        case OpKind::Not:
            return Value::of_boolean(!operator_truth(right));
    }
    return Value{};
}

// The comparison operators on two values of one ordered kind: doubles as IEEE
// orders them (a NaN is unordered), texts by their bytes as the general path
// orders strings. False for every other operator.
template <class T>
bool compare_ordered(OpKind op, const T& l, const T& r) {
    switch (op) {
        case OpKind::Eq:
            return l == r;
        case OpKind::Ne:
            return l != r;
        case OpKind::Lt:
            return l < r;
        case OpKind::Gt:
            return l > r;
        case OpKind::Le:
            return l <= r;
        case OpKind::Ge:
            return l >= r;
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
            break;
    }
    return false;
}

// A cheap first test for compare_string_variable: a "$" name.
bool names_string_variable(const ExprNode* node) {
    return node != nullptr && node->kind == ExprKind::Name && node->string_name;
}

// A chain a$ & b$ & c$ grows one text: each step appends to the text the step
// before built, instead of copying both into a new one.
[[gnu::noinline]] Value join_texts(Value&& left, const Value& right) {
    // A shared left text (a literal, a variable's text) is copied once, here.
    if (!left.owns_text()) left = Value::of_chars(left.text());
    left.mutable_text() += right.text();
    return std::move(left);
}

// A comparison with a string variable on one side or both compares the
// variable's own text, so IF s$ = t$ costs no copy of either. The other side is
// evaluated first; reading the variable after it gives what reading it first
// would, unless that side could run a FUNCTION that assigns the variable: then
// the general path runs. nullopt when it must.
[[gnu::noinline]] std::optional<Value> compare_string_variable(Interpreter& interp,
                                                               const ExprNode& node) {
    const ExprNode* sides[2] = {node.left.get(), node.right.get()};
    bool in_place[2];
    for (int i = 0; i < 2; ++i)
        in_place[i] = sides[i] != nullptr && is_string_variable_read(interp, *sides[i]);
    if (!in_place[0] && !in_place[1]) return std::nullopt;
    if (in_place[0] && !in_place[1] && may_run_user_code(interp, sides[1])) return std::nullopt;

    // Views are taken only once nothing is left to evaluate: an evaluation may
    // add variables, and so move the cells the views would point into.
    Value other;
    const std::string* texts[2];
    for (int i = 0; i < 2; ++i) {
        if (!in_place[i]) {
            other = evaluate(interp, sides[i]);
            texts[i] = other.is_string() ? &other.text() : nullptr;
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (in_place[i]) texts[i] = interp.variables.text_view(sides[i]->var_id);
    }
    if (texts[0] != nullptr && texts[1] != nullptr)
        return Value::of_boolean(compare_ordered(node.op, *texts[0], *texts[1]));
    // A variable whose text must be made, or a side that is not a plain string.
    Value values[2];
    for (int i = 0; i < 2; ++i) {
        values[i] = in_place[i] ? interp.variables.read(sides[i]->var_id, true) : std::move(other);
    }
    return apply_operator(interp, node.op, values[0], values[1]);
}

// ---- numeric subtrees on plain doubles ----
//
// A subtree made only of number literals, fixed numeric constants, numeric
// variables, arithmetic operators and element reads of arrays (its shape,
// decided once per node) is computed on doubles, without a Value per node,
// whenever its variables hold plain numbers or booleans and its arrays are
// numeric. Such a subtree has no effects, so the computation simply gives up
// (false) on anything the general path would treat otherwise: a variable
// holding a text, rational or complex value, a missing or string array, a
// subscript out of range, or a zero divisor of \ or MOD (whose message the
// general path gives). The general path then evaluates the tree from the
// start, exactly as if the attempt had not been made. The formulas are the
// general path's, so the numbers are exactly those it gives.

bool is_fixed_number(ConstantId id) {
    return id == ConstantId::Pi || id == ConstantId::Tau || id == ConstantId::Euler ||
           id == ConstantId::Epsilon || id == ConstantId::Null || id == ConstantId::Inf ||
           id == ConstantId::Nan;
}

bool has_numeric_shape(const Interpreter& interp, const ExprNode* node);

ExprNode::Shape decide_shape(const Interpreter& interp, const ExprNode& node) {
    if (interp.stack_low()) return ExprNode::Shape::Other;  // the general path guards itself
    bool numeric = false;
    switch (node.kind) {
        case ExprKind::Number:
            numeric = true;
            break;
        case ExprKind::Name:
            numeric = node.constant != ConstantId::None ? is_fixed_number(node.constant)
                                                        : !node.string_name && node.var_id >= 0;
            break;
        case ExprKind::Operator:
            numeric = is_arithmetic(node.op) && has_numeric_shape(interp, node.left.get()) &&
                      has_numeric_shape(interp, node.right.get());
            break;
        case ExprKind::Call:
            // An element read: no built-in, no FUNCTION, one or two subscripts.
            numeric = node.builtin < 0 && !node.args.empty() && node.args.size() <= 2 &&
                      has_numeric_shape(interp, node.args[0].get()) &&
                      (node.args.size() == 1 || has_numeric_shape(interp, node.args[1].get())) &&
                      !names_user_function(interp, node);
            break;
        case ExprKind::String:
        case ExprKind::Boolean:
        case ExprKind::Imaginary:
        case ExprKind::Rational:
            break;
    }
    return numeric ? ExprNode::Shape::Numeric : ExprNode::Shape::Other;
}

inline bool has_numeric_shape(const Interpreter& interp, const ExprNode* node) {
    if (node == nullptr) return false;
    if (node->numeric_shape == ExprNode::Shape::Unknown)
        node->numeric_shape = decide_shape(interp, *node);
    return node->numeric_shape == ExprNode::Shape::Numeric;
}

// A comparison of two numeric-shaped operands on doubles; false when the
// general path must evaluate it.
bool compare_on_doubles(Interpreter& interp, const ExprNode& node, bool& truth) {
    return interp.numeric_names_are_plain() && has_numeric_shape(interp, node.left.get()) &&
           has_numeric_shape(interp, node.right.get()) && run_comparison_code(interp, node, truth);
}

// Both operands are always evaluated: AND and OR do not short-circuit.
Value evaluate_operator(Interpreter& interp, const ExprNode& node) {
    if (node.op == OpKind::Not) {
        return Value::of_boolean(!operator_truth(evaluate(interp, node.right.get())));
    }
    if (is_arithmetic(node.op)) {
        double x = 0.0;
        if (evaluate_plain_number(interp, &node, x)) return Value::of_number(x);
        if (has_function_operand(interp, node)) return evaluate_arithmetic_with_calls(interp, node);
    } else if (is_comparison(node.op)) {
        bool truth = false;
        if (compare_on_doubles(interp, node, truth)) return Value::of_boolean(truth);
    }
    if (is_comparison(node.op) &&
        (names_string_variable(node.left.get()) || names_string_variable(node.right.get()))) {
        if (auto v = compare_string_variable(interp, node)) return *std::move(v);
    }
    Value left = evaluate(interp, node.left.get());
    const Value right = evaluate(interp, node.right.get());
    if (!left.is_number() && (node.op == OpKind::Concat || node.op == OpKind::Add) &&
        left.is_string() && right.is_string()) {
        if (left.text().size() + right.text().size() > interp.text_limit())
            return joined_text(interp, left, right);  // the message and the empty text
        return join_texts(std::move(left), right);
    }
    return apply_operator(interp, node.op, left, right);
}

}  // namespace

Value apply_operator(Interpreter& interp, OpKind op, const Value& left, const Value& right) {
    if (op == OpKind::Not) return Value::of_boolean(!operator_truth(right));
    // The flags are tested as they stand, as the operator table is written: any
    // rational operand without a complex one takes the exact path first.
    const bool complex = left.is_complex() || right.is_complex();
    if ((left.is_rational() || right.is_rational()) && !complex) {
        if (auto v = rational_operator(interp, op, left, right)) return *std::move(v);
    }
    if (complex) {
        if (auto v = complex_operator(interp, op, left, right)) return *std::move(v);
    }
    return general_operator(interp, op, left, right);
}

Value evaluate(Interpreter& interp, const ExprNode* node) {
    if (node == nullptr) return Value{};
    switch (node->kind) {
        case ExprKind::Number:
            return Value::of_number(node->number);
        case ExprKind::String:
            if (!node->literal.is_string()) node->literal = Value::of_chars(node->text);
            return node->literal;
        case ExprKind::Name:
            return evaluate_name(interp, *node);
        case ExprKind::Operator:
            // Only operators and calls recurse; the leaves need no stack check.
            if (interp.stack_low()) return out_of_stack(interp);
            return evaluate_operator(interp, *node);
        case ExprKind::Call:
            if (interp.stack_low()) return out_of_stack(interp);
            return evaluate_call(interp, *node);
        case ExprKind::Boolean:
            return Value::of_boolean(node->boolean);
        case ExprKind::Imaginary:
            return Value::of_complex(0.0, node->number);
        case ExprKind::Rational:
            return Value::of_rational(node->ratNum, node->ratDen);
    }
    return Value{};
}

bool evaluate_plain_number(Interpreter& interp, const ExprNode* node, double& out) {
    if (!interp.numeric_names_are_plain() || !has_numeric_shape(interp, node)) return false;
    switch (node->kind) {
        case ExprKind::Number:
            out = node->number;
            return true;
        case ExprKind::Name: {
            if (node->constant != ConstantId::None) {
                out = fixed_constant_number(interp, node->constant);
                return true;
            }
            // A variable alone may hold a boolean, which reads as a boolean.
            const VariableCell& cell = interp.variables.cell(node->var_id);
            if (cell.is_plain_number()) {
                out = cell.number();
                return true;
            }
            if (cell.kind() != VariableCell::Kind::Empty) return false;
            out = 0.0;
            return true;
        }
        case ExprKind::Operator:
        case ExprKind::Call:
            return run_numeric_code(interp, *node, out);
        case ExprKind::String:
        case ExprKind::Boolean:
        case ExprKind::Imaginary:
        case ExprKind::Rational:
            break;
    }
    return false;
}

bool is_string_variable_read(const Interpreter& interp, const ExprNode& node) {
    // A TYPE instance's name reads as the name itself; with none about, a "$"
    // name that is no named constant is a string variable.
    return node.kind == ExprKind::Name && node.string_name && node.var_id >= 0 &&
           node.constant == ConstantId::None && interp.type_instances.used() == 0;
}

bool evaluate_condition(Interpreter& interp, const ExprNode* node) {
    if (node != nullptr && node->kind == ExprKind::Operator && is_comparison(node->op)) {
        bool known = false;
        const bool quick = quick_truth(interp, *node, known);
        if (known) return quick;
        bool truth = false;
        if (compare_on_doubles(interp, *node, truth)) return truth;
    }
    return condition_truth(evaluate(interp, node));
}

}  // namespace mirvel
