// Parser cursor: token access, the reserved words, and the services the statement
// grammar shares (messages, error counting, name interning, the nesting guard).
#include "parser/parser.h"

#include <algorithm>
#include <array>

#include "driver/interpreter.h"
#include "runtime/text.h"
#include "runtime/value.h"

namespace mirvel {
namespace {

// Sorted, so that membership is a binary search.
constexpr std::array<std::string_view, 110> kReservedWords = {
    "alert",    "and",       "append",      "as",     "at",     "beep",      "bell",      "binary",
    "break",    "byref",     "byval",       "call",   "case",   "clear",     "close",     "cls",
    "color",    "colour",    "continue",    "cycle",  "data",   "dclear",    "ddel",      "dec",
    "delete",   "dict",      "dim",         "div",    "dkeys",  "do",        "dset",      "else",
    "elseif",   "end",       "endfunction", "endif",  "endsel", "endselect", "endsub",    "endtype",
    "epsilon",  "erase",     "euler",       "exit",   "false",  "for",       "function",  "gosub",
    "goto",     "if",        "import",      "inc",    "inf",    "input",     "insert",    "inverse",
    "is",       "keyremove", "kill",        "let",    "line",   "local",     "locate",    "loop",
    "mat",      "mod",       "name",        "nan",    "next",   "nop",       "normal",    "not",
    "null",     "open",      "or",          "output", "pause",  "pi",        "playsound", "pop",
    "preserve", "print",     "push",        "random", "read",   "redim",     "restore",   "return",
    "reverse",  "seek",      "select",      "sleep",  "sort",   "sound",     "split",     "step",
    "stop",     "sub",       "swap",        "system", "tau",    "then",      "to",        "true",
    "type",     "until",     "wait",        "wend",   "while",  "xor",
};

// Compile-time check that each word is strictly greater than the one before it, so a duplicate or
// an out-of-order insertion fails the build instead of making binary_search quietly miss words.
constexpr bool words_sorted() {
    for (size_t i = 1; i < kReservedWords.size(); ++i) {
        if (!(kReservedWords[i - 1] < kReservedWords[i])) return false;
    }
    return true;
}
static_assert(words_sorted(), "reserved words must stay sorted and distinct");

struct ConstantName {
    std::string_view name;
    ConstantId id;
};

// Only the first seven names are also reserved words; "date$", "time$", "timer" and "rnd" are not,
// and the first two keep their "$", so looking up "date" finds nothing.
constexpr std::array<ConstantName, 11> kConstants = {{
    {"pi", ConstantId::Pi},
    {"tau", ConstantId::Tau},
    {"euler", ConstantId::Euler},
    {"epsilon", ConstantId::Epsilon},
    {"null", ConstantId::Null},
    {"inf", ConstantId::Inf},
    {"nan", ConstantId::Nan},
    {"date$", ConstantId::Date},
    {"time$", ConstantId::Time},
    {"timer", ConstantId::Timer},
    {"rnd", ConstantId::Rnd},
}};

struct OperatorName {
    std::string_view text;
    OpKind op;
};

// op_kind_of compares these texts exactly, so "or", "and", "mod" and the rest match only in lower
// case; the "\\" entry is the single backslash character for IntDiv.
constexpr std::array<OperatorName, 18> kOperators = {{
    {"or", OpKind::Or},
    {"xor", OpKind::Xor},
    {"and", OpKind::And},
    {"not", OpKind::Not},
    {"=", OpKind::Eq},
    {"<>", OpKind::Ne},
    {"<", OpKind::Lt},
    {">", OpKind::Gt},
    {"<=", OpKind::Le},
    {">=", OpKind::Ge},
    {"&", OpKind::Concat},
    {"+", OpKind::Add},
    {"-", OpKind::Sub},
    {"*", OpKind::Mul},
    {"/", OpKind::Div},
    {"\\", OpKind::IntDiv},
    {"mod", OpKind::Mod},
    {"^", OpKind::Pow},
}};

// Only the ASCII space counts, so tabs and other whitespace survive trim.
bool is_space(char c) {
    return c == ' ';
}

}  // namespace

// Returns an owned copy; empty or all-space input ends with begin == end and gives an empty
// string.
std::string trim(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && is_space(text[begin])) ++begin;
    while (end > begin && is_space(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string to_lower(std::string_view text) {
    return lower_ascii(text);
}

std::string lower_trim(std::string_view text) {
    return to_lower(trim(text));
}

std::span<const std::string_view> reserved_words() {
    return kReservedWords;
}

// Trimming and lower-casing first makes " PRINT " reserved; the binary search relies on the
// lower-case sorted order that words_sorted checks at compile time.
bool is_reserved(std::string_view word) {
    std::string key = lower_trim(word);
    return std::binary_search(kReservedWords.begin(), kReservedWords.end(), std::string_view(key));
}

// out is written only on a match, so on false it keeps whatever the caller put there.
bool op_kind_of(std::string_view op_text, OpKind& out) {
    for (const OperatorName& o : kOperators) {
        if (o.text == op_text) {
            out = o.op;
            return true;
        }
    }
    return false;
}

// Drops the last character and looks the rest up: "+=" gives "+" and Add, "&=" gives "&" and
// Concat. Empty text, or a prefix that is no operator ("=" gives ""), leaves the default Add.
OpKind compound_op_kind(std::string_view compound_text) {
    OpKind op = OpKind::Add;
    if (!compound_text.empty()) op_kind_of(compound_text.substr(0, compound_text.size() - 1), op);
    return op;
}

// Exact comparison, so the caller must pass the name already trimmed and lower-cased.
ConstantId constant_of(std::string_view lower_name) {
    for (const ConstantName& c : kConstants) {
        if (c.name == lower_name) return c.id;
    }
    return ConstantId::None;
}

// ---- Parser ----

Parser::Parser(const TokenList& tokens, Interpreter& interpreter)
    : interp(interpreter), program(interpreter.program), tokens_(tokens) {}

// The index is computed in 64 bits so pos_ + offset cannot overflow, then clamped at both ends.
// With 5 tokens, pos_ 3 and offset 4 the index 7 becomes 4; an offset of -9 becomes 0.
const Token& Parser::peek(int32_t offset) const {
    // An empty list cannot come from the tokenizer; answer it like the end.
    static const Token kEnd{};
    if (tokens_.empty()) return kEnd;
    int64_t index = static_cast<int64_t>(pos_) + offset;
    if (index < 0) index = 0;
    const int64_t last = static_cast<int64_t>(tokens_.size()) - 1;
    if (index > last) index = last;
    return tokens_[static_cast<size_t>(index)];
}

// Both sides are lower-cased, so word may be given in any case; only Identifier tokens qualify, so
// a Label or Operator with the same text does not.
bool Parser::at_keyword(std::string_view word, int32_t offset) const {
    const Token& t = peek(offset);
    return t.kind == TokenKind::Identifier && lower_trim(t.text) == to_lower(word);
}

bool Parser::at_statement_end() const {
    TokenKind k = kind();
    return k == TokenKind::Newline || k == TokenKind::Colon || k == TokenKind::EndOfInput;
}

bool Parser::at_operator(std::string_view text, int32_t offset) const {
    const Token& t = peek(offset);
    return t.kind == TokenKind::Operator && t.text == text;
}

// Consumes the current token only when it has kind k; otherwise the position is left unchanged.
bool Parser::accept(TokenKind k) {
    if (kind() != k) return false;
    ++pos_;
    return true;
}

bool Parser::accept_keyword(std::string_view word) {
    if (!at_keyword(word)) return false;
    ++pos_;
    return true;
}

const Token& Parser::expect(TokenKind k) {
    const Token& t = peek();
    // After a nesting overflow the statement is being abandoned at its line end:
    // stay there and stay silent.
    if (abandoned_) return t;
    // The message names the expected kind by its enum number, not by a spelling.
    if (t.kind != k) {
        report("Expected token: " + signed_int_text(static_cast<int64_t>(k)) + " (got '" + t.text +
               "')");
        count_error();
    }
    // Advances even on a mismatch, so a loop that calls expect always makes progress; pos_ may
    // pass the last token, which peek then clamps.
    ++pos_;
    return t;
}

// The first test catches a position moved past the list by advance, expect or set_position, where
// kind() alone would see the clamped last token.
bool Parser::at_end() const {
    return pos_ >= static_cast<int32_t>(tokens_.size()) || kind() == TokenKind::EndOfInput;
}

// Stops on the Newline without consuming it; skip_line in the program parser accepts it
// separately.
void Parser::skip_to_line_end() {
    while (!at_end() && kind() != TokenKind::Newline) ++pos_;
}

void Parser::report(std::string_view message) {
    if (!abandoned_) interp.report(message);
}

void Parser::count_error() {
    if (!abandoned_) interp.count_syntax_error();
}

// Only surrounding spaces are removed and the letter case is kept, so whether "A" and "a" share an
// id is decided by the VariableTable.
int32_t Parser::intern(std::string_view name) {
    return interp.variables.intern(trim(name));
}

// name and var_id come from the same trimmed text, so the stored name is exactly what was
// interned.
VarRef Parser::var_ref(std::string_view name) {
    VarRef ref;
    ref.name = trim(name);
    ref.var_id = interp.variables.intern(ref.name);
    return ref;
}

// The checks run in order: an abandoned statement refuses at once with no new message, then the
// depth limit, then the C++ stack. The depth grows only on success, so a false return must not be
// followed by leave_expression.
bool Parser::enter_expression() {
    if (abandoned_) return false;
    if (expression_depth_ >= kMaxExpressionDepth) {
        overflow("Expression nested too deeply");
        return false;
    }
    if (interp.stack_low()) {
        overflow(Interpreter::kOutOfStackMessage);
        return false;
    }
    ++expression_depth_;
    return true;
}

// Same three checks as enter_expression, against the separate statement counter and
// kMaxStatementDepth.
bool Parser::enter_statement() {
    if (abandoned_) return false;
    if (statement_depth_ >= kMaxStatementDepth) {
        overflow("Statement nested too deeply");
        return false;
    }
    if (interp.stack_low()) {
        overflow(Interpreter::kOutOfStackMessage);
        return false;
    }
    ++statement_depth_;
    return true;
}

// Reports and counts through interp directly, then sets abandoned_, which silences report,
// count_error, expect and both enter_* guards until clear_abandoned; a second overflow in the same
// statement returns at once.
void Parser::overflow(std::string_view message) {
    if (abandoned_) return;
    interp.report(message);
    interp.count_syntax_error();
    abandoned_ = true;
    // Leaves the cursor on the line's Newline or EndOfInput, where the statement loop resumes.
    skip_to_line_end();
}

}  // namespace mirvel
