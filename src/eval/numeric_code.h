// Numeric subtrees compiled to flat code.
//
// A subtree of numeric shape (number literals, fixed constants, numeric
// variables, arithmetic operators, element reads of numeric arrays), or a
// comparison of two such subtrees, is compiled once into a list of steps for a
// small stack of doubles. Right operands that are literals or variables are
// folded into the step of their operator, so `s + (i MOD 7) * 2 - 1` runs as
// six steps: no call and no tree walk per node.
//
// Running the code has no effects. It declines (returns false) on anything the
// general path treats otherwise: a variable holding a text, rational or complex
// value, a missing or string array, a wrong number of subscripts, a subscript
// out of range, a zero divisor of \ or MOD. The caller then evaluates the tree
// on the general path from the start, which gives its own messages. The
// formulas are the general path's, so the numbers are exactly those it gives.
#pragma once

#include <cstdint>
#include <vector>

#include "driver/interpreter.h"
#include "parser/expr.h"

namespace mirvel {

class Interpreter;

enum class NumericOp : uint8_t {
    PushConst,
    PushVar,
    Element1,       // one subscript on the stack
    Element2,       // two subscripts on the stack
    ElementVar,     // one subscript, a variable: pushes the element
    ElementVarAdd,  // one subscript, variable + constant (v + c, v - c): pushes the element
// Each operator comes in seven forms. On the stack's top: both operands on
// the stack; the right one a constant (Const) or a variable (Var); the left
// one a constant (ConstLeft) or a variable (VarLeft), the right one on the
// top. Pushing a new number: variable and constant (VarConst), variable and
// variable (VarVar; `var2` is the right one).
#define MIRVEL_NUMERIC_OPERATOR(Name) \
    Name, Name##Const, Name##Var, Name##ConstLeft, Name##VarLeft, Name##VarConst, Name##VarVar,
#include "eval/numeric_operators.def"
#undef MIRVEL_NUMERIC_OPERATOR
    // \ and MOD by a whole constant below 2^31 (kept in `var2`), on the top
    // of the stack or (the Var forms) on variable `var`, pushed.
    IntDivWhole,
    ModWhole,
    IntDivVarWhole,
    ModVarWhole,
    End,  // the last step of every code
};

struct NumericStep {
    NumericOp op = NumericOp::PushConst;
    int32_t var = -1;       // PushVar, ElementVar and the forms with a variable
    int32_t var2 = -1;      // the VarVar forms: the right operand; the Whole forms: the divisor
    double constant = 0.0;  // PushConst, ElementVarAdd and the Const forms
    const ExprNode* node = nullptr;  // Element steps: the element node (its array cache)
    // The runner's code for `op`, filled in on the code's first run: each step
    // jumps straight to the next one's handler.
    mutable const void* handler = nullptr;
};

enum class Relation : uint8_t { Eq, Ne, Lt, Gt, Le, Ge };
enum class LoneComparison : uint8_t { None, Variables, Elements };

struct NumericCode {
    std::vector<NumericStep> steps;
    // A comparison's code leaves 1 or 0 for true or false, which is no number.
    bool comparison = false;
    // The code is one ElementVar or ElementVarAdd step: quick_number reads the
    // element itself, without the runner's set-up.
    bool lone_element = false;
    // A comparison by `relation` of a variable with a constant or another
    // variable (`var2`), one step, or of two elements each read by one
    // ElementVar or ElementVarAdd step: lone_comparison works it out.
    LoneComparison lone_comparison = LoneComparison::None;
    Relation relation = Relation::Eq;
    // Every step's handler is filled in.
    mutable bool threaded = false;
};

// Runs compiled code; false when the general path must run.
bool run_numeric_steps(Interpreter& interp, const NumericCode& code, double& out);

// Element `i` of the one-subscript array read `node`, found by name (the
// fallback of a stale view); false when the general path must run.
bool element_by_name(Interpreter& interp, const ExprNode& node, double i, double& out);

// The element a lone ElementVar or ElementVarAdd step reads.
inline bool lone_element(Interpreter& interp, const NumericStep& step, double& out) {
    double i = 0.0;
    if (!interp.variables.cell(step.var).arithmetic_number(i)) return false;
    i += step.constant;  // 0 for ElementVar; only the rounded subscript matters
    if (double* at = nullptr; interp.arrays.view_element(step.node->element_view, i, at)) {
        out = *at;
        return true;
    }
    return element_by_name(interp, *step.node, i, out);
}

// The number of a node whose numeric code already exists, or of a number
// literal, or of a numeric variable holding a plain number: the cases the
// statements meet on every iteration, answered without the evaluator's
// checks. False when the caller must take its general path (which compiles
// the code on first use). The caller has checked numeric_names_are_plain().
inline bool quick_number(Interpreter& interp, const ExprNode& node, double& out) {
    if (node.numeric_code != nullptr) {
        const NumericCode& code = *node.numeric_code;
        if (code.lone_element) return lone_element(interp, code.steps.front(), out);
        return !code.comparison && run_numeric_steps(interp, code, out);
    }
    if (node.kind == ExprKind::Number) {
        out = node.number;
        return true;
    }
    if (node.kind == ExprKind::Name && node.var_id >= 0 && !node.string_name &&
        node.constant == ConstantId::None) {
        const VariableCell& cell = interp.variables.cell(node.var_id);
        out = cell.number();
        return cell.is_plain_number();
    }
    return false;
}

// quick_number that also runs the one-step code of "v + c" or "v - c" itself,
// without the runner's set-up: the usual subscript of a neighbouring element
// and argument of a recursive call.
inline bool quick_shifted_number(Interpreter& interp, const ExprNode& node, double& out) {
    const NumericCode* code = node.numeric_code.get();
    if (code != nullptr && code->steps.size() == 2) {  // the step and End
        const NumericStep& step = code->steps.front();
        if (step.op == NumericOp::AddVarConst || step.op == NumericOp::SubVarConst) {
            double v = 0.0;
            if (!interp.variables.cell(step.var).arithmetic_number(v)) return false;
            out = step.op == NumericOp::AddVarConst ? v + step.constant : v - step.constant;
            return true;
        }
    }
    return quick_number(interp, node, out);
}

// Whether `l` and `r` stand in `relation`; a NaN is unordered.
inline bool holds(Relation relation, double l, double r) {
    switch (relation) {
        case Relation::Eq:
            return l == r;
        case Relation::Ne:
            return l != r;
        case Relation::Lt:
            return l < r;
        case Relation::Gt:
            return l > r;
        case Relation::Le:
            return l <= r;
        case Relation::Ge:
            return l >= r;
    }
    return false;
}

// A lone comparison worked out without the runner; false in `known` when
// the runner must run.
inline bool lone_comparison(Interpreter& interp, const NumericCode& code, bool& known) {
    const NumericStep& first = code.steps[0];
    double l = 0.0;
    double r = first.constant;
    if (code.lone_comparison == LoneComparison::Elements) {
        known = lone_element(interp, first, l) && lone_element(interp, code.steps[1], r);
    } else {
        known = interp.variables.cell(first.var).arithmetic_number(l) &&
                (first.var2 < 0 || interp.variables.cell(first.var2).arithmetic_number(r));
    }
    return holds(code.relation, l, r);
}

// The truth of a comparison whose code already exists; false in `known` when
// the caller must evaluate the condition itself.
inline bool quick_truth(Interpreter& interp, const ExprNode& node, bool& known) {
    const NumericCode* code = node.numeric_code.get();
    known = false;
    if (code == nullptr || !code->comparison || !interp.numeric_names_are_plain()) return false;
    if (code->lone_comparison != LoneComparison::None) {
        const bool truth = lone_comparison(interp, *code, known);
        if (known) return truth;
    }
    double result = 0.0;
    known = run_numeric_steps(interp, *code, result);
    return result != 0.0;
}

// The number a numeric-shaped operator or element node gives, computed by its
// code (compiled on the first call). False when the general path must run.
bool run_numeric_code(Interpreter& interp, const ExprNode& node, double& out);
// The same for a comparison whose two operands have numeric shape.
bool run_comparison_code(Interpreter& interp, const ExprNode& node, bool& truth);

}  // namespace mirvel
