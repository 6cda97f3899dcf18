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

#include "parser/expr.h"

namespace mirvel {

class Interpreter;

enum class NumericOp : uint8_t {
    PushConst,
    PushVar,
    Element1,  // one subscript on the stack
    Element2,  // two subscripts on the stack
    // Each operator comes in three forms: both operands on the stack, the
    // right one a constant, the right one a variable.
#define MIRVEL_NUMERIC_OPERATOR(Name) Name, Name##Const, Name##Var,
#include "eval/numeric_operators.def"
#undef MIRVEL_NUMERIC_OPERATOR
};

struct NumericStep {
    NumericOp op = NumericOp::PushConst;
    int32_t var = -1;                // PushVar and the Var forms
    double constant = 0.0;           // PushConst and the Const forms
    const ExprNode* node = nullptr;  // Element1/2: the element node (its array cache)
};

struct NumericCode {
    std::vector<NumericStep> steps;
    // A comparison's code leaves 1 or 0 for true or false, which is no number.
    bool comparison = false;
};

// Runs compiled code; false when the general path must run.
bool run_numeric_steps(Interpreter& interp, const NumericCode& code, double& out);

// The number a numeric-shaped operator or element node gives, computed by its
// code (compiled on the first call). False when the general path must run.
bool run_numeric_code(Interpreter& interp, const ExprNode& node, double& out);
// The same for a comparison whose two operands have numeric shape.
bool run_comparison_code(Interpreter& interp, const ExprNode& node, bool& truth);

}  // namespace mirvel
