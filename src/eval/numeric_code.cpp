// Numeric subtrees compiled to flat code, and the code's runner.
#include "eval/numeric_code.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

#include "driver/interpreter.h"
#include "eval/evaluator.h"
#include "numeric/scalar_math.h"
#include "runtime/arrays.h"

namespace mirvel {

void NumericCodeDeleter::operator()(NumericCode* code) const noexcept {
    delete code;
}

namespace {

// Deeper code is left to the general path: the runner's stack is a fixed array.
constexpr int32_t kMaxStack = 32;

// ---- compiling ----

NumericOp stack_form(OpKind op) {
    // Each arithmetic and comparison OpKind maps to the Stack form of its NumericOp, the first of
    // its seven forms; the logical operators and concatenation have no numeric form.
    switch (op) {
        case OpKind::Add:
            return NumericOp::Add;
        case OpKind::Sub:
            return NumericOp::Sub;
        case OpKind::Mul:
            return NumericOp::Mul;
        case OpKind::Div:
            return NumericOp::Div;
        case OpKind::Pow:
            return NumericOp::Pow;
        case OpKind::IntDiv:
            return NumericOp::IntDiv;
        case OpKind::Mod:
            return NumericOp::Mod;
        case OpKind::Eq:
            return NumericOp::Eq;
        case OpKind::Ne:
            return NumericOp::Ne;
        case OpKind::Lt:
            return NumericOp::Lt;
        case OpKind::Gt:
            return NumericOp::Gt;
        case OpKind::Le:
            return NumericOp::Le;
        case OpKind::Ge:
            return NumericOp::Ge;
        case OpKind::Or:
        case OpKind::Xor:
        case OpKind::And:
        case OpKind::Not:
        case OpKind::Concat:
            break;
    }
    return NumericOp::PushConst;  // never asked: the shape admits none of these
}

// The seven forms of one operator follow each other, in this order.
enum class Form : uint8_t { Stack, Const, Var, ConstLeft, VarLeft, VarConst, VarVar };
// This relies on the enum layout: e.g. form(Add, Form::VarConst) is Add + 5, the sixth of Add's
// forms. That order matches the seven labels each operator gets in the handler table of
// run_numeric_steps.
NumericOp form(NumericOp op, Form f) {
    return static_cast<NumericOp>(static_cast<uint8_t>(op) + static_cast<uint8_t>(f));
}

// The comparison operators and what lone_comparison makes of them.
constexpr std::pair<NumericOp, Relation> kRelations[] = {
    {NumericOp::Eq, Relation::Eq}, {NumericOp::Ne, Relation::Ne}, {NumericOp::Lt, Relation::Lt},
    {NumericOp::Gt, Relation::Gt}, {NumericOp::Le, Relation::Le}, {NumericOp::Ge, Relation::Ge},
};

bool is_variable(const ExprNode& node) {
    // A Name bound to a fixed constant is compiled as its number, so it does not count as a
    // variable here.
    return node.kind == ExprKind::Name && node.constant == ConstantId::None;
}

// "v + c" or "v - c": the subscripts of neighbouring elements.
bool is_shifted_variable(const ExprNode& node) {
    // Only a literal on the right counts: "i + 1" and "i - 2" qualify, while "1 + i" and "i + j"
    // do not.
    return node.kind == ExprKind::Operator && (node.op == OpKind::Add || node.op == OpKind::Sub) &&
           is_variable(*node.left) && node.right->kind == ExprKind::Number;
}

// A literal divisor that \ and MOD can use as a 32-bit integer.
bool is_whole_divisor(const ExprNode& node) {
    // The bounds make the cast to int32_t exact: 7 and -3 qualify, while 2.5, 0 and 2^31 do not.
    constexpr double kLimit = 2147483648.0;  // 2^31
    return node.kind == ExprKind::Number && node.number != 0 && std::fabs(node.number) < kLimit &&
           std::trunc(node.number) == node.number;
}

// Emits steps in postfix order into code_, while depth_ tracks how many numbers the runner will
// hold at that point. A tree needing more than kMaxStack entries is refused, and take moves the
// finished code out.
class Compiler {
public:
    explicit Compiler(Interpreter& interp) : interp_(interp) {}

    // False when the tree is too deep for the runner's stack or the C++ stack.
    bool operand(const ExprNode& node) {
        // When the interpreter reports its native stack low, compiling stops and the node is left
        // to the general path instead of recursing deeper.
        if (interp_.stack_low()) return false;
        switch (node.kind) {
            case ExprKind::Number:
                return push(NumericStep{NumericOp::PushConst, -1, -1, node.number, nullptr});
            case ExprKind::Name:
                if (node.constant != ConstantId::None)
                    return push(NumericStep{NumericOp::PushConst, -1, -1,
                                            fixed_constant_number(interp_, node.constant),
                                            nullptr});
                // Variables are read by id when the code runs; constant names were already folded
                // to numbers above.
                return push(NumericStep{NumericOp::PushVar, node.var_id, -1, 0.0, nullptr});
            case ExprKind::Operator:
                return binary(stack_form(node.op), *node.left, *node.right);
            case ExprKind::Call: {
                const bool two = node.args.size() == 2;
                // A one-argument subscript that is a plain variable becomes one pushing step,
                // which reads the variable and then the element at that subscript.
                if (!two && is_variable(*node.args[0])) {
                    return push(
                        NumericStep{NumericOp::ElementVar, node.args[0]->var_id, -1, 0.0, &node});
                }
                // Neighbour subscripts such as a(i+1) or a(i-1) also take one step, with the shift
                // kept as the step's constant (+1 or -1).
                if (!two && is_shifted_variable(*node.args[0])) {
                    // v - c is v + (-c) exactly, so both take the one step.
                    const ExprNode& index = *node.args[0];
                    const double shift =
                        index.op == OpKind::Add ? index.right->number : -index.right->number;
                    return push(NumericStep{NumericOp::ElementVarAdd, index.left->var_id, -1, shift,
                                            &node});
                }
                // Otherwise the subscripts are computed onto the stack first. Element2 pops two
                // numbers and leaves one, so the depth falls by one, while Element1 replaces the
                // top in place.
                if (!operand(*node.args[0]) || (two && !operand(*node.args[1]))) return false;
                code_.steps.push_back(NumericStep{two ? NumericOp::Element2 : NumericOp::Element1,
                                                  -1, -1, 0.0, &node});
                depth_ -= two ? 1 : 0;
                return true;
            }
            case ExprKind::String:
            case ExprKind::Boolean:
            case ExprKind::Imaginary:
            case ExprKind::Rational:
                break;
        }
        return false;
    }

    bool binary(NumericOp op, const ExprNode& left, const ExprNode& right) {
        // A literal whole divisor is tested first, so its one-step forms take precedence over the
        // general VarConst and Const forms; e.g. "n MOD 3" becomes ModVarWhole with 3 in var2.
        if ((op == NumericOp::IntDiv || op == NumericOp::Mod) && is_whole_divisor(right))
            return by_whole_constant(op == NumericOp::Mod, left,
                                     static_cast<int32_t>(right.number));
        const bool right_leaf = right.kind == ExprKind::Number || is_variable(right);
        // Two leaves with a variable on the left take one step that pushes the result; e.g. "x <
        // 10" becomes LtVarConst and "x < y" becomes LtVarVar.
        if (is_variable(left) && right_leaf) {
            if (right.kind == ExprKind::Number)
                return push(
                    NumericStep{form(op, Form::VarConst), left.var_id, -1, right.number, nullptr});
            return push(
                NumericStep{form(op, Form::VarVar), left.var_id, right.var_id, 0.0, nullptr});
        }
        // A leaf on the right folds into a step that combines it with the left result already on
        // top, so the stack height stays the same.
        if (right_leaf) {
            if (!operand(left)) return false;
            if (right.kind == ExprKind::Number)
                return also(NumericStep{form(op, Form::Const), -1, -1, right.number, nullptr});
            return also(NumericStep{form(op, Form::Var), right.var_id, -1, 0.0, nullptr});
        }
        // The operands have no effects, so the right one may be computed first.
        if (left.kind == ExprKind::Number) {
            if (!operand(right)) return false;
            return also(NumericStep{form(op, Form::ConstLeft), -1, -1, left.number, nullptr});
        }
        // A variable on the left likewise rides in the step after the right operand (VarLeft),
        // instead of taking a stack slot of its own.
        if (is_variable(left)) {
            if (!operand(right)) return false;
            return also(NumericStep{form(op, Form::VarLeft), left.var_id, -1, 0.0, nullptr});
        }
        // In the general case both results are pushed, and the Stack form pops the right into the
        // left, so the height falls by one. E.g. "(a+b)*(c-d)" gives AddVarVar, SubVarVar, then
        // Mul.
        if (!operand(left) || !operand(right)) return false;
        --depth_;
        return also(NumericStep{op, -1, -1, 0.0, nullptr});
    }

    // \ or MOD by a whole constant: one step.
    bool by_whole_constant(bool mod, const ExprNode& left, int32_t divisor) {
        // With a variable dividend, the read and the division happen in one pushing step; the
        // divisor travels in var2, not in constant.
        if (is_variable(left)) {
            return push(NumericStep{mod ? NumericOp::ModVarWhole : NumericOp::IntDivVarWhole,
                                    left.var_id, divisor, 0.0, nullptr});
        }
        if (!operand(left)) return false;
        return also(NumericStep{mod ? NumericOp::ModWhole : NumericOp::IntDivWhole, -1, divisor,
                                0.0, nullptr});
    }

    // Records the shortcut flags, then appends End, which the runner needs in order to stop.
    // lone_element marks code that is only one element read, such as "a(i)" or "a(i+1)" on its
    // own.
    NumericCode* take(bool comparison) {
        code_.comparison = comparison;
        code_.lone_element = !comparison && code_.steps.size() == 1 &&
                             (code_.steps[0].op == NumericOp::ElementVar ||
                              code_.steps[0].op == NumericOp::ElementVarAdd);
        if (comparison) find_lone_comparison();
        code_.steps.push_back(NumericStep{NumericOp::End, -1, -1, 0.0, nullptr});
        // code_ is moved out, so a Compiler gives up its code once and is not reused.
        return new NumericCode(std::move(code_));
    }

private:
    // Recognises two comparison shapes. One is a single VarConst or VarVar step such as "i <= n".
    // The other is two element reads followed by the Stack comparison, such as "a(i) > a(i+1)"
    // (ElementVar, ElementVarAdd, Gt). The loop picks the Relation paired with the matching
    // operator.
    void find_lone_comparison() {
        const std::vector<NumericStep>& steps = code_.steps;
        const auto element = [](const NumericStep& step) {
            return step.op == NumericOp::ElementVar || step.op == NumericOp::ElementVarAdd;
        };
        for (const auto& [base, relation] : kRelations) {
            if (steps.size() == 1 && (steps[0].op == form(base, Form::VarConst) ||
                                      steps[0].op == form(base, Form::VarVar))) {
                code_.lone_comparison = LoneComparison::Variables;
                code_.relation = relation;
            }
            if (steps.size() == 3 && element(steps[0]) && element(steps[1]) &&
                steps[2].op == base) {
                code_.lone_comparison = LoneComparison::Elements;
                code_.relation = relation;
            }
        }
    }

    // A step that leaves one more number on the stack.
    bool push(const NumericStep& step) {
        // The count is checked before the push, so a depth of exactly kMaxStack is accepted. That
        // fits the runner's `below`, which holds kMaxStack entries: k numbers on the stack use k
        // slots, counting the dummy, because the top stays in acc.
        if (++depth_ > kMaxStack) return false;
        code_.steps.push_back(step);
        return true;
    }
    // A step that leaves the stack's height as it is.
    bool also(const NumericStep& step) {
        code_.steps.push_back(step);
        return true;
    }

    Interpreter& interp_;
    NumericCode code_;
    int32_t depth_ = 0;
};

// Compiles at most once per node: code_tried is set even when compiling fails, so a refused tree
// returns nullptr on every later call without another attempt. For a comparison, the node's own
// operator and operands are compiled, so the code leaves the comparison's 1 or 0.
const NumericCode* code_of(Interpreter& interp, const ExprNode& node, bool comparison) {
    if (!node.code_tried) {
        node.code_tried = true;
        Compiler compiler(interp);
        const bool ok = comparison ? compiler.binary(stack_form(node.op), *node.left, *node.right)
                                   : compiler.operand(node);
        // The node's numeric_code takes ownership; after a failed compile it stays empty.
        if (ok) node.numeric_code.reset(compiler.take(comparison));
    }
    return node.numeric_code.get();
}

// ---- running ----

// A variable's number when it holds a plain number or a boolean (read as 1 or 0).
inline bool variable_number(const Interpreter& interp, int32_t id, double& out) {
    // A variable holding anything else makes the run fail, so the caller falls back to the general
    // path.
    return interp.variables.cell(id).arithmetic_number(out);
}

// \ and MOD; whole operands of moderate size, as loops use them, are divided
// inline, where 64-bit division gives integer_result's numbers. A zero
// divisor declines, so the general path gives its message.
constexpr double kInlineRange = 2147483648.0;  // 2^31: no overflow, exact in a double

inline bool whole_division(double& l, double r, bool remainder) {
    if (l > -kInlineRange && l < kInlineRange && r > -kInlineRange && r < kInlineRange) {
        const auto a = static_cast<int32_t>(l);
        const auto b = static_cast<int32_t>(r);
        if (static_cast<double>(a) == l && static_cast<double>(b) == r && b != 0) {
            // A whole 0 converts to 0, never -0.
            l = static_cast<double>(remainder ? a % b : a / b);
            return true;
        }
    }
    // Fractional or larger operands go through whole_operand and integer_result, and a divisor
    // that ends up 0 declines.
    const double divisor = whole_operand(r);
    if (divisor == 0) return false;
    // Adding 0.0 turns a -0 result into +0.
    l = integer_result(whole_operand(l), divisor, remainder) + 0.0;
    return true;
}

// whole_division by a divisor known to be whole, nonzero and below 2^31.
inline bool whole_division_by(double& l, int32_t b, bool remainder) {
    if (std::fabs(l) < kInlineRange) {
        const auto a = static_cast<int32_t>(l);
        if (static_cast<double>(a) == l) {
            // A whole 0 converts to 0, never -0.
            l = static_cast<double>(remainder ? a % b : a / b);
            return true;
        }
    }
    return whole_division(l, static_cast<double>(b), remainder);
}

// The operators, applied to the left operand in place.
inline bool apply_Add(double& l, double r) {
    l = l + r;
    return true;
}
inline bool apply_Sub(double& l, double r) {
    l = l - r;
    return true;
}
inline bool apply_Mul(double& l, double r) {
    l = l * r;
    return true;
}
inline bool apply_Div(double& l, double r) {
    // Division by zero or by NaN gives 0 instead of an infinity or NaN; e.g. 5 / 0 leaves 0.
    l = r == 0 || std::isnan(r) ? 0.0 : l / r;
    return true;
}
inline bool apply_Pow(double& l, double r) {
    l = std::pow(l, r);
    return true;
}
inline bool apply_IntDiv(double& l, double r) {
    return whole_division(l, r, false);
}
inline bool apply_Mod(double& l, double r) {
    return whole_division(l, r, true);
}
// Comparisons leave 1 or 0; a NaN is unordered.
inline bool apply_Eq(double& l, double r) {
    l = l == r ? 1.0 : 0.0;
    return true;
}
inline bool apply_Ne(double& l, double r) {
    l = l != r ? 1.0 : 0.0;
    return true;
}
inline bool apply_Lt(double& l, double r) {
    l = l < r ? 1.0 : 0.0;
    return true;
}
inline bool apply_Gt(double& l, double r) {
    l = l > r ? 1.0 : 0.0;
    return true;
}
inline bool apply_Le(double& l, double r) {
    l = l <= r ? 1.0 : 0.0;
    return true;
}
inline bool apply_Ge(double& l, double r) {
    l = l >= r ? 1.0 : 0.0;
    return true;
}

// Element (i [, j]) of a numeric array into `out`, finding the array by name.
// (The runner's top of stack is passed by value so that it can stay in a register.)
[[gnu::noinline]] bool element_found(Interpreter& interp, const ExprNode& node, double i, double j,
                                     int32_t argc, double& out) {
    // The array must be numeric and have exactly as many dimensions as there are subscripts, so
    // a(1) on a two-dimensional array makes the run fail instead of reading.
    ArrayRecord* a =
        interp.arrays.find_array_cached(node.text, node.array_index, node.array_generation);
    if (a == nullptr || a->isString || a->dims != argc) return false;
    const int64_t pos = a->position_of(subscript_of(i), argc == 2, subscript_of(j));
    // A negative position from position_of refuses the subscripts, and the run fails.
    if (pos < 0) return false;
    // Only one-dimensional reads store the node's view, which element1 tries first on later reads.
    if (argc == 1) interp.arrays.remember_view(*a, node.element_view);
    out = a->numbers[static_cast<size_t>(pos)];
    return true;
}

// Element i of a one-dimensional numeric array into `i`: through the node's
// view while no array has changed shape or storage since it was filled.
[[gnu::always_inline]] inline bool element1(Interpreter& interp, const ExprNode& node, double& i) {
    // When view_element succeeds, `at` points at the element and no name lookup happens. Otherwise
    // element_found looks the array up again and refreshes the view.
    if (double* at = nullptr; interp.arrays.view_element(node.element_view, i, at)) {
        i = *at;
        return true;
    }
    double found = 0.0;
    if (!element_found(interp, node, i, 0.0, 1, found)) return false;
    i = found;
    return true;
}

// Fills in every step's handler from the runner's table.
[[gnu::noinline]] void thread_code(const NumericCode& code, const void* const* handlers) {
    // Each step gets the address of its op's label, indexed by the op's enum value; threaded is
    // set so this runs once per code.
    for (const NumericStep& step : code.steps)
        step.handler = handlers[static_cast<size_t>(step.op)];
    code.threaded = true;
}

}  // namespace

// The top of the stack lives in `acc` (a register); the entries below it in
// `below`. A push moves the old top down (the first push moves a dummy).
bool run_numeric_steps(Interpreter& interp, const NumericCode& code, double& out) {
    // A trace of "(a+b)*(c-d)": AddVarVar moves the dummy acc into below[0] and sets acc to a+b.
    // SubVarVar moves a+b into below[1] and sets acc to c-d. Mul pops below[1] as its left operand
    // and leaves the product in acc.
    double below[kMaxStack];
    double* top = below;  // past the last entry in `below`
    double acc = 0.0;
    // Threaded dispatch: every step ends with its own jump to the next one's
    // handler, which the processor predicts far better than one shared switch.
    static const void* const kHandlers[] = {
        &&op_PushConst,     &&op_PushVar,  &&op_Element1,       &&op_Element2,    &&op_ElementVar,
        &&op_ElementVarAdd,
#define MIRVEL_NUMERIC_OPERATOR(Name)                                          \
    &&op_##Name, &&op_##Name##Const, &&op_##Name##Var, &&op_##Name##ConstLeft, \
        &&op_##Name##VarLeft, &&op_##Name##VarConst, &&op_##Name##VarVar,
#include "eval/numeric_operators.def"
#undef MIRVEL_NUMERIC_OPERATOR
        &&op_IntDivWhole,   &&op_ModWhole, &&op_IntDivVarWhole, &&op_ModVarWhole, &&op_End,
    };
    // Each op's enum value is its index in this table, so the table must list exactly one label
    // per op, up to and including End.
    static_assert(std::size(kHandlers) == static_cast<size_t>(NumericOp::End) + 1);
    if (!code.threaded) [[unlikely]]
        thread_code(code, kHandlers);
    const NumericStep* step = code.steps.data();
#define MIRVEL_NEXT_STEP() goto*(++step)->handler
    // Jumps to the first step's handler. Each handler advances `step` before it jumps, and End,
    // always the last step, stops the run.
    goto * step->handler;
op_PushConst:
    *top++ = acc;
    acc = step->constant;
    MIRVEL_NEXT_STEP();
op_PushVar:
    *top++ = acc;
    if (!variable_number(interp, step->var, acc)) return false;
    MIRVEL_NEXT_STEP();
op_Element1:
    if (!element1(interp, *step->node, acc)) return false;
    MIRVEL_NEXT_STEP();
op_Element2 : {
    // The second subscript is in acc and the first is just below it, because the compiler pushed
    // the first argument first.
    const double j = acc;
    acc = *--top;
    double found = 0.0;
    if (!element_found(interp, *step->node, acc, j, 2, found)) return false;
    acc = found;
    MIRVEL_NEXT_STEP();
}
op_ElementVar:
    *top++ = acc;
    // The variable's number is read into acc as the subscript, and element1 then replaces it with
    // the element.
    if (!variable_number(interp, step->var, acc) || !element1(interp, *step->node, acc))
        return false;
    MIRVEL_NEXT_STEP();
op_ElementVarAdd:
    *top++ = acc;
    if (!variable_number(interp, step->var, acc)) return false;
    // The shift is applied to the variable's number before the read; e.g. i = 4 with a(i-1) reads
    // subscript 3.
    acc += step->constant;
    if (!element1(interp, *step->node, acc)) return false;
    MIRVEL_NEXT_STEP();
// In the Stack form the right operand was computed last, so it is in acc, and the left is popped
// from below. The VarConst and VarVar forms push a new result, while the other forms change acc in
// place.
#define MIRVEL_NUMERIC_OPERATOR(Name)                                                              \
    op_##Name : {                                                                                  \
        double l = *--top;                                                                         \
        if (!apply_##Name(l, acc)) return false;                                                   \
        acc = l;                                                                                   \
        MIRVEL_NEXT_STEP();                                                                        \
    }                                                                                              \
    op_##Name##Const : if (!apply_##Name(acc, step->constant)) return false;                       \
    MIRVEL_NEXT_STEP();                                                                            \
    op_##Name##Var : {                                                                             \
        double r = 0.0;                                                                            \
        if (!variable_number(interp, step->var, r) || !apply_##Name(acc, r)) return false;         \
        MIRVEL_NEXT_STEP();                                                                        \
    }                                                                                              \
    op_##Name##ConstLeft : {                                                                       \
        double l = step->constant;                                                                 \
        if (!apply_##Name(l, acc)) return false;                                                   \
        acc = l;                                                                                   \
        MIRVEL_NEXT_STEP();                                                                        \
    }                                                                                              \
    op_##Name##VarLeft : {                                                                         \
        double l = 0.0;                                                                            \
        if (!variable_number(interp, step->var, l) || !apply_##Name(l, acc)) return false;         \
        acc = l;                                                                                   \
        MIRVEL_NEXT_STEP();                                                                        \
    }                                                                                              \
    op_##Name##VarConst : * top++ = acc;                                                           \
    if (!variable_number(interp, step->var, acc) || !apply_##Name(acc, step->constant))            \
        return false;                                                                              \
    MIRVEL_NEXT_STEP();                                                                            \
    op_##Name##VarVar : {                                                                          \
        *top++ = acc;                                                                              \
        double r = 0.0;                                                                            \
        if (!variable_number(interp, step->var, acc) || !variable_number(interp, step->var2, r) || \
            !apply_##Name(acc, r))                                                                 \
            return false;                                                                          \
        MIRVEL_NEXT_STEP();                                                                        \
    }
#include "eval/numeric_operators.def"
#undef MIRVEL_NUMERIC_OPERATOR
// The divisor is stored as an int32_t in var2, not in constant, which is why whole_division_by
// takes an int32_t.
op_IntDivWhole:
    if (!whole_division_by(acc, step->var2, false)) return false;
    MIRVEL_NEXT_STEP();
op_ModWhole:
    if (!whole_division_by(acc, step->var2, true)) return false;
    MIRVEL_NEXT_STEP();
op_IntDivVarWhole:
    *top++ = acc;
    if (!variable_number(interp, step->var, acc) || !whole_division_by(acc, step->var2, false))
        return false;
    MIRVEL_NEXT_STEP();
op_ModVarWhole:
    *top++ = acc;
    if (!variable_number(interp, step->var, acc) || !whole_division_by(acc, step->var2, true))
        return false;
    MIRVEL_NEXT_STEP();
op_End:
#undef MIRVEL_NEXT_STEP
    // acc holds the one remaining result; the dummy pushed first stays unread in below[0].
    out = acc;
    return true;
}

bool element_by_name(Interpreter& interp, const ExprNode& node, double i, double& out) {
    return element_found(interp, node, i, 0.0, 1, out);
}

bool run_numeric_code(Interpreter& interp, const ExprNode& node, double& out) {
    // A nullptr code means the node could not be compiled; returning false tells the caller to
    // evaluate the node another way.
    const NumericCode* code = code_of(interp, node, false);
    return code != nullptr && run_numeric_steps(interp, *code, out);
}

bool run_comparison_code(Interpreter& interp, const ExprNode& node, bool& truth) {
    const NumericCode* code = code_of(interp, node, true);
    double result = 0.0;
    if (code == nullptr || !run_numeric_steps(interp, *code, result)) return false;
    // Any nonzero result counts as true.
    truth = result != 0.0;
    return true;
}

}  // namespace mirvel
