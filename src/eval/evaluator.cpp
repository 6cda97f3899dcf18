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
#include "numeric/complex.h"
#include "numeric/rational.h"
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

Value out_of_stack(Interpreter& interp) {
    interp.stop_out_of_stack();
    return Value{};
}

Value from_rational(Rational r) {
    return Value::of_rational(r.num, r.den);
}

Rational as_rational(const Value& v) {
    if (v.isRational) return Rational{v.ratNum, v.ratDen};
    return rational_from_double(v.number);
}

// Both operands exact fractions (a plain operand is converted first). nullopt
// hands the operator on to the next path.
std::optional<Value> rational_operator(Interpreter& interp, OpKind op, const Value& left,
                                       const Value& right) {
    const Rational a = as_rational(left);
    const Rational b = as_rational(right);
    switch (op) {
        case OpKind::Add:
            return from_rational(rational_add(a, b, &interp));
        case OpKind::Sub:
            return from_rational(rational_sub(a, b, &interp));
        case OpKind::Mul:
            return from_rational(rational_mul(a, b, &interp));
        case OpKind::Div:
            return from_rational(rational_div(a, b, &interp));
        case OpKind::Pow:
            // A fractional exponent leaves exact arithmetic: the general path takes
            // the real power of the two quotients.
            if (right.number != std::trunc(right.number)) return std::nullopt;
            return from_rational(rational_pow(a, saturate_to_int64(right.number), &interp));
        case OpKind::Eq:
            return Value::of_boolean(a.num == b.num && a.den == b.den);
        case OpKind::Ne:
            return Value::of_boolean(!(a.num == b.num && a.den == b.den));
        case OpKind::Lt:
            return Value::of_boolean(rational_compare(a, b) < 0);
        case OpKind::Gt:
            return Value::of_boolean(rational_compare(a, b) > 0);
        case OpKind::Le:
            return Value::of_boolean(rational_compare(a, b) <= 0);
        case OpKind::Ge:
            return Value::of_boolean(rational_compare(a, b) >= 0);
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
    return Complex{v.number, v.isComplex ? v.imag : 0.0};
}

// Both operands read as complex numbers (a plain operand has imaginary part 0).
std::optional<Value> complex_operator(Interpreter& interp, OpKind op, const Value& left,
                                      const Value& right) {
    const Complex z = as_complex(left);
    const Complex w = as_complex(right);
    switch (op) {
        case OpKind::Add:
            return from_complex({z.re + w.re, z.im + w.im});
        case OpKind::Sub:
            return from_complex({z.re - w.re, z.im - w.im});
        case OpKind::Mul:
            return from_complex(complex_mul(z, w));
        case OpKind::Div:
            return from_complex(complex_div(z, w, &interp));
        case OpKind::Pow:
            return from_complex(complex_pow(z, w, &interp));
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

// Integer division and MOD work on 32-bit integers rounded half to even. The
// conversion saturates (a NaN becomes 0) and the arithmetic is done in 64 bits,
// so the smallest integer divided by -1 is simply 2147483648. rint rounds in the
// default mode, ties to even, and unlike nearbyint needs no floating-point
// environment save, which matters in tight loops.
int64_t integer_operand(double x) {
    // Whole numbers in range need no rounding: the common case in loops.
    if (x > -2147483649.0 && x < 2147483648.0) {
        const auto i = static_cast<int64_t>(x);
        if (static_cast<double>(i) == x) return i;
    }
    const double r = std::rint(x);
    if (std::isnan(r)) return 0;
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int64_t>(r);
}

Value integer_divide(Interpreter& interp, double left, double right, bool remainder) {
    const int64_t divisor = integer_operand(right);
    const int64_t dividend = integer_operand(left);
    if (divisor == 0) {
        interp.report(remainder ? "Division by zero in MOD" : "Division by zero in \\");
        return Value{};
    }
    const int64_t result = remainder ? dividend % divisor : dividend / divisor;
    return Value::of_number(static_cast<double>(result));
}

// Ordering: two strings by their bytes (a proper prefix is smaller); anything
// else by the number fields, where a NaN makes every ordering false.
int string_order(const Value& left, const Value& right) {
    const int c = left.text.compare(right.text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool both_strings(const Value& left, const Value& right) {
    return !left.isNumber && !right.isNumber;
}

// Joined texts stay within the run's text limit: a doubling loop stops with a
// message instead of exhausting memory. The empty text lets a string assignment
// complete quietly.
Value joined_text(Interpreter& interp, const Value& left, const Value& right) {
    if (left.text.size() + right.text.size() > interp.text_limit()) {
        stopping_error(interp, "String too long");
        return Value::of_string({});
    }
    return Value::of_string(left.text + right.text);
}

Value general_operator(Interpreter& interp, OpKind op, const Value& left, const Value& right) {
    const double l = left.number;
    const double r = right.number;
    switch (op) {
        case OpKind::Concat:
            if (!both_strings(left, right))
                return stopping_error(interp,
                                      "Type mismatch: '&' operator requires string operands");
            return joined_text(interp, left, right);
        case OpKind::Add:
            if (left.isNumber && right.isNumber) return Value::of_number(l + r);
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
            if (left.isNumber && right.isNumber) return Value::of_boolean(l == r);
            return Value::of_boolean(left.text == right.text);
        case OpKind::Ne:
            if (left.isNumber && right.isNumber) return Value::of_boolean(l != r);
            return Value::of_boolean(left.text != right.text);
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

// Both operands are always evaluated: AND and OR do not short-circuit.
Value evaluate_operator(Interpreter& interp, const ExprNode& node) {
    if (node.op == OpKind::Not) {
        return Value::of_boolean(!operator_truth(evaluate(interp, node.right.get())));
    }
    const Value left = evaluate(interp, node.left.get());
    const Value right = evaluate(interp, node.right.get());
    return apply_operator(interp, node.op, left, right);
}

}  // namespace

Value apply_operator(Interpreter& interp, OpKind op, const Value& left, const Value& right) {
    if (op == OpKind::Not) return Value::of_boolean(!operator_truth(right));
    // The flags are tested as they stand, as the operator table is written: any
    // rational operand without a complex one takes the exact path first.
    const bool complex = left.isComplex || right.isComplex;
    if ((left.isRational || right.isRational) && !complex) {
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
            return Value::of_string(node->text);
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

bool evaluate_condition(Interpreter& interp, const ExprNode* node) {
    return condition_truth(evaluate(interp, node));
}

}  // namespace mirvel
