// Call nodes: one form for built-in functions, user FUNCTIONs and array elements.
// The built-in id was resolved at parse time; FUNCTIONs and arrays are looked up
// by name at run time, in that order, after the built-ins.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "eval/builtins.h"
#include "parser/expr.h"
#include "runtime/value.h"

namespace mirvel {

class Interpreter;

// What every built-in receives: the values of the first three arguments,
// evaluated in order before the name is resolved. Built-ins that take more
// arguments evaluate the rest themselves from `node`.
struct CallArgs {
    // Arguments evaluated up front for every call; the rest only on demand.
    static constexpr int32_t kPreEvaluated = 3;

    const ExprNode& node;
    int32_t argc = 0;  // arguments the node has (at most 16)
    std::array<Value, kPreEvaluated> a;
    // A string variable given where a built-in only reads the text is not copied
    // into `a`: when `texts` is set, a non-null entry is that variable's own text
    // (and its `a` entry is an empty string).
    using Texts = std::array<const std::string*, kPreEvaluated>;
    const Texts* texts = nullptr;

    // Whether the node has the argument at 0-based `index` (absent ones are not).
    bool has(int32_t index) const { return index < argc; }
    // The text of a pre-evaluated argument (a number's is empty).
    const std::string& text(int32_t index) const {
        const auto at = static_cast<size_t>(index);
        return texts != nullptr && (*texts)[at] != nullptr ? *(*texts)[at] : a[at].text();
    }
};

// The Value of a Call node.
Value evaluate_call(Interpreter& interp, const ExprNode& node);

// Runs one built-in on already evaluated arguments.
Value call_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args);

// Whether evaluating the tree could run a user FUNCTION, and so assign any
// variable. Resolves the FUNCTION names it meets, as evaluating them would.
bool may_run_user_code(const Interpreter& interp, const ExprNode* node);

// Whether a Call node's name means a user FUNCTION (resolved once per node).
bool names_user_function(const Interpreter& interp, const ExprNode& node);

// Whether an operand of the operator node is a call of a user FUNCTION.
bool has_function_operand(const Interpreter& interp, const ExprNode& node);

// An arithmetic operator with a FUNCTION call among its operands: a FUNCTION
// called on plain numbers that gives a plain number passes it on as a double,
// without a Value. The result is the general operator's in every case.
Value evaluate_arithmetic_with_calls(Interpreter& interp, const ExprNode& node);

// Whether evaluating the node takes evaluate_arithmetic_with_calls: an
// arithmetic operator with a FUNCTION call as an operand. Fixed once the
// program is parsed.
bool is_arithmetic_with_calls(const Interpreter& interp, const ExprNode& node);

// evaluate_arithmetic_with_calls for a caller that wants a number: true with
// the number when the result is a plain number computed on doubles (+, - or *
// of two plain numbers), else false with the result in `other`.
bool arithmetic_with_calls_number(Interpreter& interp, const ExprNode& node, double& number,
                                  Value& other);
// The same for an assignment to the numeric variable `var_id`: true when a
// plain-number result has been stored with assign_number, else false with the
// result in `other` for the general store.
bool assign_arithmetic_with_calls(Interpreter& interp, const ExprNode& node, int32_t var_id,
                                  Value& other);

}  // namespace mirvel
