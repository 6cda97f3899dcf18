// Expression trees. Built once by the parser; the evaluator walks them and never
// sees tokens. Everything that cannot change at run time is resolved here:
// operators are an enum, named constants a constant id, variables an interned id,
// built-in calls a function id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/element_view.h"
#include "runtime/value.h"

namespace mirvel {

enum class ExprKind : int32_t {
    Number = 0,
    String = 1,
    Name = 2,
    Operator = 3,
    Call = 4,
    Boolean = 5,
    Imaginary = 6,
    Rational = 7,
};

// The only operator texts the evaluator knows: "or", "xor", "and", "not", "=",
// "<>", "<", ">", "<=", ">=", "&", "+", "-", "*", "/", backslash, "mod", "^".
enum class OpKind : uint8_t {
    Or,
    Xor,
    And,
    Not,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Concat,
    Add,
    Sub,
    Mul,
    Div,
    IntDiv,
    Mod,
    Pow,
};

inline bool is_arithmetic(OpKind op) {
    return op == OpKind::Add || op == OpKind::Sub || op == OpKind::Mul || op == OpKind::Div ||
           op == OpKind::IntDiv || op == OpKind::Mod || op == OpKind::Pow;
}

inline bool is_comparison(OpKind op) {
    return op == OpKind::Eq || op == OpKind::Ne || op == OpKind::Lt || op == OpKind::Gt ||
           op == OpKind::Le || op == OpKind::Ge;
}

// Named constants, in the order they are tried.
enum class ConstantId : int8_t {
    None = -1,
    Pi,
    Tau,
    Euler,
    Epsilon,
    Null,
    Inf,
    Nan,
    Date,
    Time,
    Timer,
    Rnd,
};

struct ExprNode;
using ExprPtr = std::unique_ptr<ExprNode>;

// A numeric subtree compiled to flat code by the evaluator (eval/numeric_code).
struct NumericCode;
struct NumericCodeDeleter {
    void operator()(NumericCode* code) const noexcept;
};

struct ExprNode {
    ExprKind kind = ExprKind::Number;

    // Number: the literal. Imaginary: the imaginary part (the real part is 0).
    double number = 0.0;
    // Rational, normalised when built.
    int64_t ratNum = 0;
    int64_t ratDen = 1;
    // Boolean literal.
    bool boolean = false;
    // String: the literal (also a whole-array argument's name). Name: the trimmed
    // name as written. Call: the lower-cased name ("a.x" for a(i).x). Operator: the
    // operator text.
    std::string text;
    // String: the literal as a Value, made on the node's first evaluation; every
    // evaluation shares its text. Only eval/evaluator.cpp reads or writes it.
    mutable Value literal;

    // Operator: left is empty for "not".
    OpKind op = OpKind::Add;
    ExprPtr left;
    ExprPtr right;

    // Call: at most 16 arguments; an entry may be empty.
    std::vector<ExprPtr> args;

    // Resolved at parse time.
    ConstantId constant = ConstantId::None;  // Name: a named constant
    int32_t var_id = -1;                     // Name: interned variable id
    bool string_name = false;                // Name: ends in "$"
    int32_t builtin = -1;                    // Call: built-in function id, -1 if none

    // Call: the user FUNCTION this name means, found on the node's first run
    // (kFunctionUnresolved until then, -1 when it names no FUNCTION). The
    // ProcTable no longer changes once parsing is over, so one lookup holds for
    // the whole run; only eval/call.cpp reads or writes it.
    static constexpr int32_t kFunctionUnresolved = -2;
    mutable int32_t function_index = kFunctionUnresolved;

    // Whether the subtree can be computed on plain doubles: only number
    // literals, fixed numeric constants, numeric variables, arithmetic
    // operators and element reads of arrays, decided on the node's first
    // evaluation (it depends only on the tree and the fixed procedure table).
    // Whether its variables and arrays hold plain numbers is checked on every
    // run. Only eval/evaluator.cpp reads or writes it.
    enum class Shape : uint8_t { Unknown, Numeric, Other };
    mutable Shape numeric_shape = Shape::Unknown;
    // A numeric subtree (or a comparison of two) as flat code, made on its
    // first computation; null when it cannot be compiled (code_tried says so).
    mutable std::unique_ptr<NumericCode, NumericCodeDeleter> numeric_code;
    mutable bool code_tried = false;

    // Call naming an array: its ArrayTable position, valid while the table's
    // generation is still `array_generation` (ArrayTable::find_array_cached).
    mutable int32_t array_index = -1;
    mutable uint64_t array_generation = 0;
    // Call reading one element of a one-dimensional numeric array: its storage
    // as last seen (ArrayTable::view_element).
    mutable ElementView element_view;
};

}  // namespace mirvel
