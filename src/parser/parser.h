// Parser: the cursor over the TokenList shared by the whole grammar, and the
// expression grammar. One Parser serves the whole program, procedure bodies
// included.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "lexer/token.h"
#include "parser/expr.h"
#include "parser/statement.h"

namespace mirvel {

class Interpreter;

// Deepest expression nesting accepted (parentheses, prefix operators, call
// arguments, operator chains). Deeper input gets one syntax error instead of
// exhausting the C++ stack; the evaluator walking a tree of this height is safe
// as well.
constexpr int32_t kMaxExpressionDepth = 1000;
// Deepest statement nesting accepted (single-line IF parts inside single-line IF
// parts, definitions inside definitions): far beyond any real program, and small
// enough that the expressions inside still have their full depth.
constexpr int32_t kMaxStatementDepth = 256;

class Parser {
public:
    Parser(const TokenList& tokens, Interpreter& interp);

    // ---- token access ----

    // The token at position + offset; clamped to the first and the last token
    // (the last is always EndOfInput).
    const Token& peek(int32_t offset = 0) const;
    TokenKind kind(int32_t offset = 0) const { return peek(offset).kind; }
    // The token at an absolute position (clamped like peek).
    const Token& token_at(int32_t index) const { return peek(index - pos_); }
    // The current token is an Identifier whose trimmed, lower-cased text is `word`.
    bool at_keyword(std::string_view word, int32_t offset = 0) const;
    // The current token is Newline, Colon or EndOfInput.
    bool at_statement_end() const;
    // The current token is the Operator with exactly this text.
    bool at_operator(std::string_view text, int32_t offset = 0) const;
    void advance() { ++pos_; }
    bool accept(TokenKind kind);
    bool accept_keyword(std::string_view word);
    // Reports "Expected token: " and counts when the kind differs; always advances
    // and returns the token it was on.
    const Token& expect(TokenKind kind);
    int32_t position() const { return pos_; }
    void set_position(int32_t pos) { pos_ = pos; }
    bool at_end() const;  // past the last token or on EndOfInput
    // Skips to the next Newline or EndOfInput (not consuming it).
    void skip_to_line_end();

    // ---- expressions ----

    // One expression at the lowest precedence level; may be empty.
    ExprPtr parse_expression();

    // ---- services for the statement grammar ----

    // Prints a syntax message (at the cursor, then a line end). Silent after a
    // nesting overflow until the statement ends, so that overflow gives one line.
    void report(std::string_view message);
    void count_error();  // one syntax error, capped at 65535
    // VariableTable id of a scalar name (trimmed, case as written).
    int32_t intern(std::string_view name);
    VarRef var_ref(std::string_view name);

    // Nesting guards: enter_*() is false (after reporting the overflow once) when
    // the nesting is already at its limit; every successful enter_*() is paired
    // with the matching leave_*().
    bool enter_expression();
    void leave_expression() { --expression_depth_; }
    bool enter_statement();
    void leave_statement() { --statement_depth_; }
    // True after a nesting overflow, until the statement loop clears it.
    bool abandoned() const { return abandoned_; }
    void clear_abandoned() { abandoned_ = false; }

    Interpreter& interp;
    ParsedProgram& program;  // interp.program

private:
    struct Parsed;
    Parsed parse_level(int32_t min_level);
    Parsed parse_primary();
    Parsed parse_number_literal(const Token& token);
    Parsed parse_identifier_primary();
    void parse_arguments(ExprNode& call, int32_t& height);
    ExprPtr make_name_node(std::string name);
    void warn_argument_count(const ExprNode& call);
    // Reports a nesting overflow once, counts it, and abandons the statement at
    // its line end.
    void overflow(std::string_view message);

    const TokenList& tokens_;
    int32_t pos_ = 0;
    int32_t expression_depth_ = 0;
    int32_t statement_depth_ = 0;
    bool abandoned_ = false;
};

// ---- shared helpers ----

std::string trim(std::string_view text);
std::string to_lower(std::string_view text);
// Trimmed and lower-cased.
std::string lower_trim(std::string_view text);
// Membership in the 110 reserved words (trimmed, any case).
bool is_reserved(std::string_view word);
// The reserved words themselves, lower case and sorted (for tools and tests).
std::span<const std::string_view> reserved_words();
// The OpKind of an operator node text ("or" ... "^"); false for other texts.
bool op_kind_of(std::string_view op_text, OpKind& out);
// The operator a compound assignment applies: "+=" gives Add, "&=" Concat, ...
OpKind compound_op_kind(std::string_view compound_text);
// The named constant a Name node means (pi, tau, ..., rnd), or ConstantId::None.
ConstantId constant_of(std::string_view lower_name);

// Free-function spellings of the Parser operations.
inline const Token& peek(const Parser& p, int32_t offset) {
    return p.peek(offset);
}
inline bool accept(Parser& p, TokenKind kind) {
    return p.accept(kind);
}
inline bool accept_keyword(Parser& p, std::string_view word) {
    return p.accept_keyword(word);
}
inline const Token& expect(Parser& p, TokenKind kind) {
    return p.expect(kind);
}
inline ExprPtr parse_expression(Parser& p) {
    return p.parse_expression();
}

}  // namespace mirvel
