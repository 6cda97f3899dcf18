/*
 * Runs the expression parser over source strings and checks the dumped trees, the fields resolved
 * on each node, the token where parsing stopped, the console messages and the syntax error count.
 * Each test gets one fixture holding an Interpreter with a recording console. `parse` tokenizes,
 * runs `Parser::parse_expression` against that interpreter and keeps the stopping token's text in
 * `rest_`. Console output and `syntax_errors` build up across every `parse` call in a test. In the
 * dump strings, "_" marks an empty operand, and unary minus appears as subtraction from 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "driver/interpreter.h"
#include "eval/builtins.h"
#include "lexer/tokenizer.h"
#include "parser/dump.h"
#include "parser/parser.h"
#include "platform/testing.h"

using namespace mirvel;

namespace {

class ExpressionParserTest : public ::testing::Test {
protected:
    // Gives the interpreter a console that records instead of printing; `output()` casts the
    // console back to `RecordingConsole`, so it has to stay that type.
    static Platform make_platform() {
        Platform p;
        p.console = std::make_unique<RecordingConsole>();
        return p;
    }

    // Parses one expression from `source`; `rest_` is the text of the token the
    // parser stopped on.
    ExprPtr parse(const std::string& source) {
        tokens_ = tokenize(source);
        Parser p(tokens_, interp_);
        ExprPtr e = p.parse_expression();
        // After a complete parse the text here is "", and at a line end it is the two characters
        // "\n", as the tests below expect.
        rest_ = p.peek().text;
        return e;
    }

    // Returns everything recorded since the fixture was built, not just the latest parse's
    // messages.
    std::string output() { return static_cast<RecordingConsole&>(interp_.console()).output; }

    // One interpreter per test, so its variable table and error counter are shared by every parse
    // in that test.
    Interpreter interp_{make_platform(), true};
    TokenList tokens_;
    std::string rest_;
};

// Pairs a source expression with its expected dump.
struct Case {
    const char* source;
    const char* tree;
};

TEST_F(ExpressionParserTest, PrecedenceAndAssociativity) {
    // From loosest to tightest, the cases show OR, XOR, AND, NOT, the comparisons, &, then + and
    // -, then *, then unary minus, then ^. Every level but ^ groups to the left. The spellings **,
    // %, MOD, DIV, == and != are folded onto ^, mod, \, = and <>, and unary plus disappears.
    const std::vector<Case> cases = {
        {"1 + 2 * 3", "(+ 1 (* 2 3))"},
        {"1 - 2 - 3", "(- (- 1 2) 3)"},
        {"2 ^ 3 ^ 2", "(^ 2 (^ 3 2))"},
        {"2 ** 3", "(^ 2 3)"},
        {"-2 ^ 2", "(- 0 (^ 2 2))"},
        {"-a * b", "(* (- 0 a) b)"},
        {"2 ^ -1", "(^ 2 (- 0 1))"},
        {"a - -b", "(- a (- 0 b))"},
        {"+a", "a"},
        {"- - a", "(- 0 (- 0 a))"},
        {"NOT a = b", "(not _ (= a b))"},
        {"NOT NOT a", "(not _ (not _ a))"},
        {"a AND NOT b", "(and a (not _ b))"},
        {"NOT a AND b", "(and (not _ a) b)"},
        {"a OR b XOR c AND d", "(or a (xor b (and c d)))"},
        {"a AND b OR c", "(or (and a b) c)"},
        {"a % b", "(mod a b)"},
        {"a MOD b", "(mod a b)"},
        {"a div b", "(\\ a b)"},
        {"a \\ b", "(\\ a b)"},
        {"a == b", "(= a b)"},
        {"a != b", "(<> a b)"},
        {"a <= b", "(<= a b)"},
        {"x$ & y$ & z$", "(& (& x$ y$) z$)"},
        {"a & b + c", "(& a (+ b c))"},
        {"a + b & c", "(& (+ a b) c)"},
        {"a < b AND c >= d", "(and (< a b) (>= c d))"},
        {"(1 + 2) * 3", "(* (+ 1 2) 3)"},
        {"((1))", "1"},
    };
    // Each case must use up the whole input and raise no message.
    for (const Case& c : cases) {
        EXPECT_EQ(dump(parse(c.source)), c.tree) << c.source;
        EXPECT_EQ(rest_, "") << c.source;
    }
    EXPECT_EQ(output(), "");
    EXPECT_EQ(interp_.syntax_errors, 0);
}

// Different spellings share one OpKind, and the node text is the folded lowercase form; unary
// minus reuses Sub.
TEST_F(ExpressionParserTest, OperatorsResolveToKinds) {
    ExprPtr e = parse("a % b");
    EXPECT_EQ(e->op, OpKind::Mod);
    EXPECT_EQ(e->text, "mod");
    EXPECT_EQ(parse("a DIV b")->op, OpKind::IntDiv);
    EXPECT_EQ(parse("a != b")->op, OpKind::Ne);
    EXPECT_EQ(parse("a & b")->op, OpKind::Concat);
    EXPECT_EQ(parse("NOT a")->op, OpKind::Not);
    EXPECT_EQ(parse("-a")->op, OpKind::Sub);
    EXPECT_EQ(parse("a ** b")->op, OpKind::Pow);
}

// A second comparison is left to the caller, as is anything no level takes.
TEST_F(ExpressionParserTest, StopsWhereTheGrammarEnds) {
    // Comparisons do not chain: the second "<" is left as the next token, and no error is raised.
    EXPECT_EQ(dump(parse("a < b < c")), "(< a b)");
    EXPECT_EQ(rest_, "<");
    EXPECT_EQ(dump(parse("NOT a < b < c")), "(not _ (< a b))");
    EXPECT_EQ(rest_, "<");
    // NOT is a prefix only below the comparisons; higher up it is a plain name.
    EXPECT_EQ(dump(parse("a = NOT b")), "(= a NOT)");
    EXPECT_EQ(rest_, "b");
    // TO belongs to no operator level, so parsing stops before it with no message.
    EXPECT_EQ(dump(parse("x TO 5")), "x");
    EXPECT_EQ(rest_, "TO");
    EXPECT_EQ(interp_.syntax_errors, 0);
}

TEST_F(ExpressionParserTest, Literals) {
    // Suffix r or R gives a rational reduced to lowest terms (6/4r becomes 3/2r, 0.5r becomes 1/2,
    // 1e2r becomes 100/1), and i or J gives an imaginary. In "-3/6R" the minus is unary over the
    // single literal 1/2r. "1e999" overflows to inf without an error.
    const std::vector<Case> cases = {
        {"TRUE", "true"},        {"false", "false"},   {"PI", "PI"},
        {"3r", "3/1r"},          {"6/4r", "3/2r"},     {"0.5r", "1/2r"},
        {"-3/6R", "(- 0 1/2r)"}, {"1e2r", "100/1r"},   {"2i", "2i"},
        {"2.5J", "2.5i"},        {"1.5E-3", "0.0015"}, {".5", "0.5"},
        {"\"hi\"", "\"hi\""},    {"1e999", "inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(dump(parse(c.source)), c.tree) << c.source;
    ExprPtr b = parse("True");
    EXPECT_EQ(b->kind, ExprKind::Boolean);
    EXPECT_TRUE(b->boolean);
    ExprPtr i = parse("2i");
    EXPECT_EQ(i->kind, ExprKind::Imaginary);
    EXPECT_EQ(i->number, 2.0);
    // Digits beyond 2^53 stay exact in an integer rational literal.
    ExprPtr r = parse("9007199254740993r");
    // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold.
    EXPECT_EQ(r->ratNum, 9007199254740993LL);
    EXPECT_EQ(r->ratDen, 1);
    EXPECT_EQ(interp_.syntax_errors, 0);
}

// The literal becomes 0/1r and a message is printed, but the error counter is left alone.
TEST_F(ExpressionParserTest, ZeroDenominatorLiteralReportsButDoesNotCount) {
    ExprPtr r = parse("3/0r");
    EXPECT_EQ(dump(r), "0/1r");
    EXPECT_NE(output(), "");
    EXPECT_EQ(interp_.syntax_errors, 0);
}

TEST_F(ExpressionParserTest, NamesCallsAndFields) {
    // Builtin names are dumped in lowercase while user names keep their case. A whole-array
    // argument such as v() becomes the quoted array name, a field after an element is dumped as
    // p.x(2), and the # before a file number is dropped.
    const std::vector<Case> cases = {
        {"f()", "f()"},
        {"LEN(a$)", "len(a$)"},
        {"Mid$(s$, 2, 3)", "mid$(s$, 2, 3)"},
        {"SUM(v())", "sum(\"v\")"},
        {"UBOUND(Arr(), 2)", "ubound(\"Arr\", 2)"},
        {"p(2).X", "p.x(2)"},
        {"q.Name", "q.Name"},
        {"EOF(#1)", "eof(1)"},
        {"m(i, j) + 1", "(+ m(i, j) 1)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dump(parse(c.source)), c.tree) << c.source;
        EXPECT_EQ(rest_, "") << c.source;
    }
    EXPECT_EQ(interp_.syntax_errors, 0);
}

TEST_F(ExpressionParserTest, NamesAndCallsAreResolved) {
    // Leading blanks are skipped, and constant names match regardless of case. A constant gets
    // var_id -1 instead of a variable slot.
    ExprPtr pi = parse("  Pi");
    EXPECT_EQ(pi->constant, ConstantId::Pi);
    EXPECT_EQ(pi->var_id, -1);
    EXPECT_EQ(parse("TIMER")->constant, ConstantId::Timer);
    EXPECT_EQ(parse("date$")->constant, ConstantId::Date);

    // Other names take their id from the variable table. Looking up "total" does not give Total's
    // id, and a trailing $ sets string_name.
    ExprPtr x = parse("Total");
    EXPECT_EQ(x->constant, ConstantId::None);
    EXPECT_EQ(x->var_id, interp_.variables.lookup("Total"));
    EXPECT_NE(x->var_id, interp_.variables.lookup("total"));
    EXPECT_FALSE(x->string_name);
    ExprPtr s = parse("name$");
    EXPECT_TRUE(s->string_name);
    EXPECT_GE(s->var_id, 0);
    // A dotted name is looked up whole, including the field part.
    ExprPtr field = parse("p.title$");
    EXPECT_EQ(field->var_id, interp_.variables.lookup("p.title$"));
    EXPECT_TRUE(field->string_name);

    EXPECT_EQ(parse("LEN(a$)")->builtin, find_builtin("len"));
    EXPECT_GE(find_builtin("len"), 0);
    // Names that are not builtins keep builtin at -1.
    EXPECT_EQ(parse("myfunction(1)")->builtin, -1);
}

TEST_F(ExpressionParserTest, MissingParenthesisAndUnexpectedToken) {
    // The missing ")" is reported with the offending line end shown escaped.
    EXPECT_EQ(dump(parse("(1 + 2\nx")), "(+ 1 2)");
    EXPECT_EQ(output(), "Expected token:  5 (got '\\n')\n");
    EXPECT_EQ(rest_, "x");  // expect consumes what it found
    EXPECT_EQ(interp_.syntax_errors, 1);

    // Only the second message is new; the first is still in the recording. The missing right
    // operand dumps as "_".
    EXPECT_EQ(dump(parse("1 +\nx")), "(+ 1 _)");
    EXPECT_EQ(output(), "Expected token:  5 (got '\\n')\nUnexpected token in expression: '\\n'\n");
    EXPECT_EQ(interp_.syntax_errors, 2);

    // A lone ")" gives an empty expression and counts a third error.
    EXPECT_EQ(dump(parse(")")), "_");
    EXPECT_EQ(interp_.syntax_errors, 3);
}

TEST_F(ExpressionParserTest, FieldNameMessagesAreNotCounted) {
    // Both field-name messages are printed but never counted. "q." yields an empty node, while
    // "a(1)." keeps the element.
    EXPECT_EQ(dump(parse("q.")), "_");
    EXPECT_EQ(output(), "Expected field name after '.'\n");
    EXPECT_EQ(dump(parse("a(1).")), "a(1)");
    EXPECT_EQ(output(), "Expected field name after '.'\nExpected field name after array element\n");
    EXPECT_EQ(interp_.syntax_errors, 0);
}

TEST_F(ExpressionParserTest, SixteenArgumentsAreKept) {
    std::string args = "1";
    // Builds "1, 2, ..., 16", exactly the number of arguments kept.
    for (int i = 2; i <= 16; ++i) args += ", " + std::to_string(i);
    ExprPtr full = parse("f(" + args + ")");
    EXPECT_EQ(full->args.size(), 16u);
    EXPECT_EQ(output(), "");

    // A 17th whole-array argument is consumed and dropped.
    ExprPtr array = parse("f(" + args + ", v())");
    EXPECT_EQ(array->args.size(), 16u);
    EXPECT_EQ(output(), "");
    EXPECT_EQ(interp_.syntax_errors, 0);

    // A 17th expression is left unparsed, so the ")" is missing.
    ExprPtr past = parse("f(" + args + ", 17)");
    EXPECT_EQ(past->args.size(), 16u);
    // After sixteen arguments the parser expects ")" and finds "17" instead.
    EXPECT_EQ(output(), "Expected token:  5 (got '17')\n");
    EXPECT_EQ(interp_.syntax_errors, 1);
}

TEST_F(ExpressionParserTest, CountStopsAt65535) {
    // Starting at the cap shows that the counter saturates, while the message is still printed.
    interp_.syntax_errors = Interpreter::kMaxSyntaxErrors;
    parse("(1 +");
    EXPECT_EQ(interp_.syntax_errors, Interpreter::kMaxSyntaxErrors);
    EXPECT_NE(output(), "");
}

TEST_F(ExpressionParserTest, NestingDepthLimit) {
    const int32_t n = kMaxExpressionDepth - 1;  // plus the outermost level
    EXPECT_EQ(dump(parse(std::string(n, '(') + "7" + std::string(n, ')'))), "7");
    EXPECT_EQ(interp_.syntax_errors, 0);

    // One extra level of parentheses goes past the limit and yields a single message.
    parse(std::string(n + 1, '(') + "7" + std::string(n + 1, ')'));
    EXPECT_EQ(output(), "Expression nested too deeply\n");
    EXPECT_EQ(interp_.syntax_errors, 1);
}

TEST_F(ExpressionParserTest, AbsurdNestingGivesOneMessage) {
    const std::vector<std::string> sources = {
        std::string(100000, '('),
        [] {
            std::string s;
            for (int i = 0; i < 100000; ++i) s += "- ";
            return s + "1";
        }(),
        [] {
            std::string s;
            for (int i = 0; i < 100000; ++i) s += "NOT ";
            return s + "1";
        }(),
        [] {
            std::string s;
            for (int i = 0; i < 100000; ++i) s += "f(";
            return s + "1";
        }(),
        [] {
            std::string s;
            for (int i = 0; i < 100000; ++i) s += "2^";
            return s + "1";
        }(),
    };
    for (const std::string& source : sources) {
        // The fixture is shared across the loop, so the counter and the recording are reset for
        // each source.
        interp_.syntax_errors = 0;
        static_cast<RecordingConsole&>(interp_.console()).output.clear();
        // Whatever the kind of nesting (parentheses, unary minus, NOT, calls or ^), the parser
        // reports once and skips to the line end, leaving "next" unread.
        parse(source + "\nnext");
        EXPECT_EQ(output(), "Expression nested too deeply\n") << source.substr(0, 8);
        EXPECT_EQ(interp_.syntax_errors, 1);
        EXPECT_EQ(rest_, "\\n");  // abandoned at the line end
    }
}

// A long operator chain is a deep tree without deep recursion: bounded as well,
// so that walking and releasing it stays safe.
TEST_F(ExpressionParserTest, OperatorChainHeightLimit) {
    // A chain with k operators is a left-leaning tree of height k. kMaxExpressionDepth - 1
    // operators is accepted and kMaxExpressionDepth is rejected.
    auto chain = [](int operators) {
        std::string s = "1";
        for (int i = 0; i < operators; ++i) s += "+1";
        return s;
    };
    parse(chain(kMaxExpressionDepth - 1));
    EXPECT_EQ(interp_.syntax_errors, 0);
    parse(chain(kMaxExpressionDepth));
    EXPECT_EQ(output(), "Expression nested too deeply\n");
    EXPECT_EQ(interp_.syntax_errors, 1);
    parse(chain(100000));
    // A 100000-operator chain still adds exactly one error.
    EXPECT_EQ(interp_.syntax_errors, 2);
}

// Matching trims surrounding blanks and ignores case. "timer" is not reserved even though it
// resolves to a constant.
TEST(ReservedWords, MembershipIgnoresCaseAndSpaces) {
    EXPECT_TRUE(is_reserved("print"));
    EXPECT_TRUE(is_reserved(" PRINT "));
    EXPECT_TRUE(is_reserved("EndFunction"));
    EXPECT_TRUE(is_reserved("seek"));
    EXPECT_FALSE(is_reserved("timer"));
    EXPECT_FALSE(is_reserved("using"));
    EXPECT_FALSE(is_reserved("tab"));
}

}  // namespace
