// Expression grammar: precedence climbing over the eleven levels of the
// language, from OR (1) up to the primary (11). Climbing keeps the C++ recursion
// to a few frames per parenthesis; the rules of the levels (non-associative
// comparison, NOT below the comparisons, prefix minus below "^", right-associative
// "^") are the `last` bookkeeping in parse_level.
//
// Operators, named constants, variables and built-in names are resolved here, so
// the evaluator never compares text.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "driver/interpreter.h"
#include "eval/builtin_arity.h"
#include "eval/builtins.h"
#include "numeric/rational.h"
#include "parser/parser.h"
#include "runtime/number_results.h"
#include "runtime/value.h"

namespace mirvel {
namespace {

constexpr int32_t kLevelOr = 1;
constexpr int32_t kLevelXor = 2;
constexpr int32_t kLevelAnd = 3;
constexpr int32_t kLevelNot = 4;
constexpr int32_t kLevelCompare = 5;
constexpr int32_t kLevelConcat = 6;
constexpr int32_t kLevelAdd = 7;
constexpr int32_t kLevelMul = 8;
constexpr int32_t kLevelPrefix = 9;
constexpr int32_t kLevelPower = 10;
constexpr int32_t kLevelPrimary = 11;

// A binary operator found at the current token.
struct BinaryOp {
    int32_t level = 0;  // 0: none
    const char* text = "";
    OpKind op = OpKind::Add;
};

BinaryOp binary_op_at(const Token& t) {
    if (t.kind == TokenKind::Equals) return {kLevelCompare, "=", OpKind::Eq};
    if (t.kind == TokenKind::Identifier) {
        std::string word = lower_trim(t.text);
        if (word == "or") return {kLevelOr, "or", OpKind::Or};
        if (word == "xor") return {kLevelXor, "xor", OpKind::Xor};
        if (word == "and") return {kLevelAnd, "and", OpKind::And};
        if (word == "mod") return {kLevelMul, "mod", OpKind::Mod};
        if (word == "div") return {kLevelMul, "\\", OpKind::IntDiv};
        return {};
    }
    if (t.kind != TokenKind::Operator) return {};
    const std::string& s = t.text;
    if (s == "=" || s == "==") return {kLevelCompare, "=", OpKind::Eq};
    if (s == "<>" || s == "!=") return {kLevelCompare, "<>", OpKind::Ne};
    if (s == "<") return {kLevelCompare, "<", OpKind::Lt};
    if (s == ">") return {kLevelCompare, ">", OpKind::Gt};
    if (s == "<=") return {kLevelCompare, "<=", OpKind::Le};
    if (s == ">=") return {kLevelCompare, ">=", OpKind::Ge};
    if (s == "&") return {kLevelConcat, "&", OpKind::Concat};
    if (s == "+") return {kLevelAdd, "+", OpKind::Add};
    if (s == "-") return {kLevelAdd, "-", OpKind::Sub};
    if (s == "*") return {kLevelMul, "*", OpKind::Mul};
    if (s == "/") return {kLevelMul, "/", OpKind::Div};
    if (s == "\\") return {kLevelMul, "\\", OpKind::IntDiv};
    if (s == "%") return {kLevelMul, "mod", OpKind::Mod};
    if (s == "^" || s == "**") return {kLevelPower, "^", OpKind::Pow};
    return {};
}

ExprPtr make_operator(const char* text, OpKind op, ExprPtr left, ExprPtr right) {
    auto node = std::make_unique<ExprNode>();
    node->kind = ExprKind::Operator;
    node->text = text;
    node->op = op;
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
}

ExprPtr make_number(double value) {
    auto node = std::make_unique<ExprNode>();
    node->kind = ExprKind::Number;
    node->number = value;
    return node;
}

// The longest leading part of the text that reads as a decimal number; 0 when
// there is none. strtod's "inf"/"nan"/hex forms cannot occur: number tokens
// start with a digit or ".".
double leading_double(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace

struct Parser::Parsed {
    ExprPtr node;
    int32_t height = 0;  // levels of the tree below and including node
};

ExprPtr Parser::parse_expression() {
    return parse_level(kLevelOr).node;
}

// ' expr := [NOT] ... | [+|-] ... | primary, then binary operators of level >= min_level
Parser::Parsed Parser::parse_level(int32_t min_level) {
    if (!enter_expression()) return {};
    Parsed left;
    // The level of the construct just built: a binary operator may follow only at
    // that level or below (below for the non-associative comparison and for "^"),
    // which is where the recursive reading of the levels would take it.
    int32_t last = kLevelPrimary;
    if (min_level <= kLevelNot && accept_keyword("not")) {
        Parsed operand = parse_level(kLevelNot);
        left.height = operand.height + 1;
        left.node = make_operator("not", OpKind::Not, nullptr, std::move(operand.node));
        last = kLevelNot;
    } else if (min_level <= kLevelPrefix && at_operator("-")) {
        advance();
        // -x^2 is -(x^2); -a*b is (0-a)*b.
        Parsed operand = parse_level(kLevelPrefix);
        left.height = operand.height + 1;
        left.node = make_operator("-", OpKind::Sub, make_number(0.0), std::move(operand.node));
        last = kLevelPrefix;
    } else if (min_level <= kLevelPrefix && at_operator("+")) {
        advance();
        left = parse_level(kLevelPrefix);
        last = kLevelPrefix;
    } else {
        left = parse_primary();
    }

    while (!abandoned_) {
        const BinaryOp found = binary_op_at(peek());
        if (found.level == 0 || found.level < min_level || found.level > last) break;
        const bool chains = found.level != kLevelCompare && found.level != kLevelPower;
        if (found.level == last && !chains) break;
        const bool was_equals = peek().kind == TokenKind::Equals || peek().text == "=";
        advance();
        // a == b reads as a = b.
        if (was_equals && (kind() == TokenKind::Equals || at_operator("="))) advance();
        // Left-associative levels take the next level up as their right operand;
        // "^" takes the prefix level, which makes it right-associative and lets
        // 2^-1 through.
        const int32_t right_level = found.level == kLevelPower ? kLevelPrefix : found.level + 1;
        Parsed right = parse_level(right_level);
        const int32_t height = std::max(left.height, right.height) + 1;
        left.node =
            make_operator(found.text, found.op, std::move(left.node), std::move(right.node));
        left.height = height;
        last = found.level;
        // A long operator chain is as deep for the evaluator as nested parentheses.
        if (height > kMaxExpressionDepth) overflow("Expression nested too deeply");
    }
    leave_expression();
    return left;
}

// ' primary := number | string | "(" expr ")" | TRUE | FALSE | name [. field]
// '          | name "(" args ")" [. field]
Parser::Parsed Parser::parse_primary() {
    const Token& t = peek();
    switch (t.kind) {
        case TokenKind::Number:
            advance();
            return parse_number_literal(t);
        case TokenKind::String: {
            advance();
            auto node = std::make_unique<ExprNode>();
            node->kind = ExprKind::String;
            node->text = t.text;
            return {std::move(node), 1};
        }
        case TokenKind::LParen: {
            advance();
            Parsed inner = parse_level(kLevelOr);
            expect(TokenKind::RParen);
            return inner;
        }
        case TokenKind::Identifier:
            return parse_identifier_primary();
        case TokenKind::Operator:
        case TokenKind::RParen:
        case TokenKind::Comma:
        case TokenKind::Semicolon:
        case TokenKind::Colon:
        case TokenKind::Equals:
        case TokenKind::Newline:
        case TokenKind::Label:
        case TokenKind::EndOfInput:
        case TokenKind::LBrace:
        case TokenKind::RBrace:
        case TokenKind::CompoundAssign:
        case TokenKind::IncDec:
        case TokenKind::Hash:
            break;
    }
    report("Unexpected token in expression: '" + t.text + "'");
    count_error();
    advance();
    return {};
}

// ' number := digits [. digits] [e [+|-] digits] [r | i | j] | digits / digits r
Parser::Parsed Parser::parse_number_literal(const Token& token) {
    const std::string text = lower_trim(token.text);
    auto node = std::make_unique<ExprNode>();
    const char suffix = text.empty() ? '\0' : text.back();
    if (suffix == 'r') {
        const std::string body = text.substr(0, text.size() - 1);
        RationalResult r;
        const size_t slash = body.find('/');
        if (slash != std::string::npos) {
            r = rational_from_integers(leading_double(body.substr(0, slash)),
                                       leading_double(body.substr(slash + 1)));
        } else if (body.find_first_of(".e") == std::string::npos) {
            int64_t whole = 0;
            const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), whole);
            (void)end;
            // Digits beyond 64 bits go the way of any too large rational.
            r = ec == std::errc::result_out_of_range
                    ? rational_from_integers(leading_double(body), 1)
                    : RationalResult(Rational{whole, 1});
        } else {
            r = rational_from_double(leading_double(body));
        }
        report_rational_fault(&interp, r, "RAT");
        if (r.fault == RationalFault::Overflow) {
            // Too large for an exact fraction: the literal is the nearest plain number.
            node->kind = ExprKind::Number;
            node->number = r.nearest;
        } else {
            node->kind = ExprKind::Rational;
            node->ratNum = r.value.num;
            node->ratDen = r.value.den;
        }
    } else if (suffix == 'i' || suffix == 'j') {
        node->kind = ExprKind::Imaginary;
        node->number = leading_double(text.substr(0, text.size() - 1));
    } else {
        node->kind = ExprKind::Number;
        node->number = leading_double(text);
    }
    return {std::move(node), 1};
}

ExprPtr Parser::make_name_node(std::string name) {
    auto node = std::make_unique<ExprNode>();
    node->kind = ExprKind::Name;
    node->constant = constant_of(to_lower(name));
    if (node->constant == ConstantId::None) node->var_id = interp.variables.intern(name);
    node->string_name = !name.empty() && name.back() == '$';
    node->text = std::move(name);
    return node;
}

// ' identifier-primary := TRUE | FALSE | name "(" args ")" [. field] | name . field | name
// --check: a built-in called with a count it never accepts is most likely a slip.
void Parser::warn_argument_count(const ExprNode& call) {
    const std::optional<ArgumentRange> range = builtin_argument_range(call.text);
    const auto count = static_cast<int32_t>(call.args.size());
    if (!range || (count >= range->min && count <= range->max)) return;
    std::string name = call.text;
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    std::string expected = std::to_string(range->min);
    if (range->max != range->min) expected += " to " + std::to_string(range->max);
    interp.warn(name + " takes " + expected + " argument(s), not " + std::to_string(count));
}

Parser::Parsed Parser::parse_identifier_primary() {
    const std::string name = trim(peek().text);
    advance();
    const std::string lower = to_lower(name);
    if (lower == "true" || lower == "false") {
        auto node = std::make_unique<ExprNode>();
        node->kind = ExprKind::Boolean;
        node->boolean = lower == "true";
        return {std::move(node), 1};
    }
    if (kind() == TokenKind::LParen) {
        advance();
        auto call = std::make_unique<ExprNode>();
        call->kind = ExprKind::Call;
        call->text = lower;
        int32_t height = 1;
        parse_arguments(*call, height);
        if (!abandoned_ && at_operator(".")) {
            advance();
            if (kind() == TokenKind::Identifier) {
                // a(i).x reads field x of element i: the arrays of a TYPE array are
                // named array "." field.
                call->text = lower + "." + lower_trim(peek().text);
                advance();
            } else {
                report("Expected field name after array element");
            }
        }
        call->builtin = find_builtin(call->text);
        if (interp.check_mode() && call->builtin >= 0) warn_argument_count(*call);
        return {std::move(call), height};
    }
    if (at_operator(".")) {
        advance();
        if (kind() != TokenKind::Identifier) {
            report("Expected field name after '.'");
            return {};
        }
        std::string field = trim(peek().text);
        advance();
        return {make_name_node(name + "." + field), 1};
    }
    // Without parentheses INKEY$ is an ordinary (empty) variable, never a key.
    if (lower == "inkey$" && interp.check_mode()) {
        interp.warn("INKEY$ without parentheses reads a variable; INKEY$() reads a key");
    }
    return {make_name_node(name), 1};
}

// ' args := ")" | arg {"," arg} ")"     arg := ["#"] (name "(" ")" | expr)
void Parser::parse_arguments(ExprNode& call, int32_t& height) {
    if (accept(TokenKind::RParen)) return;
    do {
        accept(TokenKind::Hash);  // EOF(#1) is EOF(1)
        const bool stored_all = static_cast<int32_t>(call.args.size()) >= kMaxCallArgs;
        if (kind() == TokenKind::Identifier && kind(1) == TokenKind::LParen &&
            kind(2) == TokenKind::RParen) {
            // A whole array, as in UBOUND(a()): passed by name.
            std::string array = trim(peek().text);
            advance();
            advance();
            advance();
            if (!stored_all) {
                auto node = std::make_unique<ExprNode>();
                node->kind = ExprKind::String;
                node->text = std::move(array);
                call.args.push_back(std::move(node));
            }
        } else if (!stored_all) {
            Parsed arg = parse_level(kLevelOr);
            height = std::max(height, arg.height + 1);
            call.args.push_back(std::move(arg.node));
        }
        // Past the bound an expression argument is left unparsed: the expect
        // below then reports it.
    } while (!abandoned_ && accept(TokenKind::Comma));
    expect(TokenKind::RParen);
}

}  // namespace mirvel
