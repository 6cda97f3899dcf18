// The expression evaluator: walks an ExprNode tree and yields its Value.
//
// Results travel by value, so an operand that is still pending can never be
// overwritten by the evaluations a user FUNCTION call makes before it returns.
#pragma once

#include "parser/expr.h"
#include "runtime/value.h"

namespace mirvel {

class Interpreter;

// The Value of a tree; a missing node gives the number 0. Script errors are
// reported through `interp`; a stopping error also calls interp.stop(), and the
// failed operation yields the number 0 so the statement can complete.
Value evaluate(Interpreter& interp, const ExprNode* node);

// The plain number the node gives, computed on doubles, when its subtree is
// made only of numeric literals, constants, variables, arithmetic and numeric
// array elements, and nothing in it needs the general path now. False, with
// nothing reported or changed, when `evaluate` must be used instead.
bool evaluate_plain_number(Interpreter& interp, const ExprNode* node, double& out);

// The number of a fixed numeric constant (pi, tau, ..., inf, nan).
double fixed_constant_number(Interpreter& interp, ConstantId id);

// Whether the node is a plain read of a string variable: evaluating it gives
// exactly the variable's text, with no effects. Such reads can be done in place
// (VariableTable::text_view) instead of copying the text into a Value.
bool is_string_variable_read(const Interpreter& interp, const ExprNode& node);

// condition_truth of the evaluated node: the test of IF, WHILE, DO, LOOP and IIF.
bool evaluate_condition(Interpreter& interp, const ExprNode* node);

// The operator table on two already evaluated operands (left is ignored for
// OpKind::Not). Used by evaluate and by statements that apply an operator
// to values they hold, such as compound assignment.
Value apply_operator(Interpreter& interp, OpKind op, const Value& left, const Value& right);

}  // namespace mirvel
