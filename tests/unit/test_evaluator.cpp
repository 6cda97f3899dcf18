/*
 * Exercises the expression evaluator directly on hand-built trees, with no tokenizer or parser
 * involved. The builder functions fill in ExprNode values the way the parser would. The fixture
 * gives each test one Interpreter in batch mode, backed by a recording console and a fixed clock.
 * Each tree is evaluated with evaluate, and the test checks the result's display_text and its
 * coarse Kind. Messages are read back by splitting the console output into lines. interp_.pc shows
 * whether an error stopped the program (kStopPc) or let it go on (still 0). Table-driven tests
 * collect Case rows and hand them to check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "driver/interpreter.h"
#include "eval/builtins.h"
#include "eval/evaluator.h"
#include "platform/testing.h"

using namespace mirvel;

namespace {

// Fixed local time and epoch seconds, so the DATE$, TIME$ and TIMER constants produce known text.
// pause_ms does nothing.
class FixedClock : public Clock {
public:
    LocalTime local_time() override { return LocalTime{2024, 3, 5, 7, 8, 9}; }
    double now_seconds() override { return 1700000000.25; }
    void pause_ms(int64_t) override {}
};

// ---- tree builders ----

ExprPtr number(double x) {
    auto n = std::make_unique<ExprNode>();
    n->kind = ExprKind::Number;
    n->number = x;
    return n;
}

ExprPtr text(std::string s) {
    auto n = std::make_unique<ExprNode>();
    n->kind = ExprKind::String;
    n->text = std::move(s);
    return n;
}

ExprPtr boolean(bool b) {
    auto n = std::make_unique<ExprNode>();
    n->kind = ExprKind::Boolean;
    n->boolean = b;
    return n;
}

ExprPtr imaginary(double im) {
    auto n = std::make_unique<ExprNode>();
    n->kind = ExprKind::Imaginary;
    n->number = im;
    return n;
}

// Stores the numerator and denominator exactly as given; eval(rational(3, 4)) displays "3/4".
ExprPtr rational(int64_t num, int64_t den) {
    auto n = std::make_unique<ExprNode>();
    n->kind = ExprKind::Rational;
    n->ratNum = num;
    n->ratDen = den;
    return n;
}

// A name as the parser leaves it when it has not interned it (var_id -1).
ExprPtr name(std::string s, ConstantId constant = ConstantId::None) {
    // When constant is not None, evaluation returns the constant whatever the text says;
    // LiteralsAndConstants passes "whatever".
    auto n = std::make_unique<ExprNode>();
    n->kind = ExprKind::Name;
    n->text = std::move(s);
    n->constant = constant;
    return n;
}

ExprPtr op(OpKind kind, ExprPtr left, ExprPtr right) {
    auto n = std::make_unique<ExprNode>();
    n->kind = ExprKind::Operator;
    n->op = kind;
    n->left = std::move(left);
    n->right = std::move(right);
    return n;
}

// Unary minus is built as 0 - operand, so every negative literal goes through the subtraction
// path; -(2i) displays "-2i".
ExprPtr negate(ExprPtr operand) {
    return op(OpKind::Sub, number(0), std::move(operand));
}

// a + b i as the parser builds it from "a + bi".
ExprPtr complex_literal(double re, double im) {
    return op(OpKind::Add, number(re), imaginary(im));
}

ExprPtr call(std::string lower_name, std::vector<ExprPtr> args) {
    auto n = std::make_unique<ExprNode>();
    n->kind = ExprKind::Call;
    n->text = std::move(lower_name);
    n->args = std::move(args);
    // find_builtin resolves the lower-case name to a built-in id; an unknown name gives -1, and
    // the evaluator then reports it.
    n->builtin = find_builtin(n->text);
    return n;
}

ExprPtr nan_constant() {
    return name("nan", ConstantId::Nan);
}

// Anything that is not a string, boolean, rational or complex value counts as Number, including
// the result of evaluating a null tree.
enum class Kind { Number, String, Boolean, Complex, Rational };

Kind kind_of(const Value& v) {
    if (v.is_string()) return Kind::String;
    if (v.is_boolean()) return Kind::Boolean;
    if (v.is_rational()) return Kind::Rational;
    if (v.is_complex()) return Kind::Complex;
    return Kind::Number;
}

// One row of an operator table: a tree, its display text and its kind.
struct Case {
    const char* what;
    ExprPtr tree;
    const char* display;
    Kind kind;
};

class EvaluatorTest : public ::testing::Test {
protected:
    // Batch mode, with only a console and a clock installed; no keyboard or process is set.
    EvaluatorTest() : interp_(make_platform(), true) {}

    static Platform make_platform() {
        Platform p;
        p.console = std::make_unique<RecordingConsole>();
        p.clock = std::make_unique<FixedClock>();
        return p;
    }

    Value eval(const ExprPtr& node) { return evaluate(interp_, node.get()); }
    // The finished lines written so far (messages end with a line end).
    std::vector<std::string> lines() {
        // The cast holds only because make_platform installs a RecordingConsole.
        const std::string& out = static_cast<RecordingConsole&>(interp_.console()).output;
        std::vector<std::string> result;
        size_t start = 0;
        // Text after the last line end is dropped, so only finished lines count: "a\nb" gives
        // {"a"}.
        for (size_t end = out.find('\n'); end != std::string::npos; end = out.find('\n', start)) {
            result.push_back(out.substr(start, end - start));
            start = end + 1;
        }
        return result;
    }

    // Rows run in order on the same interpreter, so messages and pc changes add up across rows.
    void check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const Value v = eval(c.tree);
            EXPECT_EQ(display_text(v), c.display) << c.what;
            EXPECT_EQ(kind_of(v), c.kind) << c.what;
        }
    }

    Interpreter interp_;
};

}  // namespace

// Numbers, strings and booleans with no rational or complex operand. / by 0 or NaN quietly gives
// 0, and "x" - 1 reads the string as 0. TRUE + TRUE is the number 2. A number compared with a
// string compares texts, and null equals both "" and 0. NOT trims its text operand, while XOR and
// AND as shown do not.
TEST_F(EvaluatorTest, GeneralPathOperators) {
    std::vector<Case> cases;
    auto add = [&](const char* what, ExprPtr tree, const char* display, Kind kind) {
        cases.push_back({what, std::move(tree), display, kind});
    };
    add("1 + 2 * 3", op(OpKind::Add, number(1), op(OpKind::Mul, number(2), number(3))), "7",
        Kind::Number);
    add("0.1 + 0.2", op(OpKind::Add, number(0.1), number(0.2)), "0.3", Kind::Number);
    add("2 - 5", op(OpKind::Sub, number(2), number(5)), "-3", Kind::Number);
    add("1 / 4", op(OpKind::Div, number(1), number(4)), "0.25", Kind::Number);
    add("5 / 0 is quietly 0", op(OpKind::Div, number(5), number(0)), "0", Kind::Number);
    add("5 / nan is 0", op(OpKind::Div, number(5), nan_constant()), "0", Kind::Number);
    add("2 ^ 10", op(OpKind::Pow, number(2), number(10)), "1024", Kind::Number);
    add("0 ^ 0", op(OpKind::Pow, number(0), number(0)), "1", Kind::Number);
    add("2 ^ -1", op(OpKind::Pow, number(2), negate(number(1))), "0.5", Kind::Number);
    add("\"a\" + \"b\"", op(OpKind::Add, text("a"), text("b")), "ab", Kind::String);
    add("\"a\" & \"b\"", op(OpKind::Concat, text("a"), text("b")), "ab", Kind::String);
    add("\"x\" - 1 reads the string as 0", op(OpKind::Sub, text("x"), number(1)), "-1",
        Kind::Number);
    add("TRUE + TRUE is a plain 2", op(OpKind::Add, boolean(true), boolean(true)), "2",
        Kind::Number);
    add("1 < 2", op(OpKind::Lt, number(1), number(2)), "true", Kind::Boolean);
    add("2 <= 1", op(OpKind::Le, number(2), number(1)), "false", Kind::Boolean);
    add("2 >= 2", op(OpKind::Ge, number(2), number(2)), "true", Kind::Boolean);
    add("3 > 2", op(OpKind::Gt, number(3), number(2)), "true", Kind::Boolean);
    add("5 = \"5\" compares texts", op(OpKind::Eq, number(5), text("5")), "false", Kind::Boolean);
    add("5 <> \"5\"", op(OpKind::Ne, number(5), text("5")), "true", Kind::Boolean);
    add("\"a\" = \"a\"", op(OpKind::Eq, text("a"), text("a")), "true", Kind::Boolean);
    add("TRUE = 1", op(OpKind::Eq, boolean(true), number(1)), "true", Kind::Boolean);
    add("null = \"\"", op(OpKind::Eq, name("null", ConstantId::Null), text("")), "true",
        Kind::Boolean);
    add("null = 0", op(OpKind::Eq, name("NULL", ConstantId::Null), number(0)), "true",
        Kind::Boolean);
    add("NOT \"  \" (trimmed text is empty)", op(OpKind::Not, nullptr, text("  ")), "true",
        Kind::Boolean);
    add("NOT 0.5", op(OpKind::Not, nullptr, number(0.5)), "false", Kind::Boolean);
    add("\"  \" XOR 0 (untrimmed text counts)", op(OpKind::Xor, text("  "), number(0)), "true",
        Kind::Boolean);
    add("1 XOR 2", op(OpKind::Xor, number(1), number(2)), "false", Kind::Boolean);
    add("\"  \" AND 1", op(OpKind::And, text("  "), number(1)), "false", Kind::Boolean);
    add("\" x\" AND 1", op(OpKind::And, text(" x"), number(1)), "true", Kind::Boolean);
    add("0 OR nan", op(OpKind::Or, number(0), nan_constant()), "false", Kind::Boolean);
    add("0 OR \"y\"", op(OpKind::Or, number(0), text("y")), "true", Kind::Boolean);
    check(cases);
    EXPECT_TRUE(lines().empty());
    // pc is still 0: no row stopped the program and no row wrote a message.
    EXPECT_EQ(interp_.pc, 0);
}

TEST_F(EvaluatorTest, IntegerDivisionAndModRoundHalfToEvenAndStayExact) {
    struct IntCase {
        double left;
        double right;
        OpKind kind;
        const char* display;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const IntCase cases[] = {
        {7, 2, OpKind::IntDiv, "3"},
        {-7, 2, OpKind::IntDiv, "-3"},
        {7.5, 2, OpKind::IntDiv, "4"},  // 7.5 becomes 8
        {2.5, 1, OpKind::IntDiv, "2"},  // 2.5 becomes 2
        {7, 2.5, OpKind::IntDiv, "3"},  // 2.5 becomes 2
        {-7, 2, OpKind::Mod, "-1"},
        {7, -2, OpKind::Mod, "1"},
        {7.5, 3, OpKind::Mod, "2"},
        {-2147483648.0, -1, OpKind::IntDiv, "2147483648"},
        {-2147483648.0, -1, OpKind::Mod, "0"},
        {0, -1, OpKind::IntDiv, "0"},    // an integer result is never -0
        {-0.4, 1, OpKind::IntDiv, "0"},  // -0.4 rounds to -0, still the integer 0
        {-6, 3, OpKind::Mod, "0"},
        // Beyond 32 bits: exact in 64-bit integers, then on the doubles.
        {600851475143.0, 71, OpKind::Mod, "0"},
        {3000000000.0, 2, OpKind::IntDiv, "1500000000"},
        {-3000000001.0, 2, OpKind::Mod, "-1"},
        {4611686018427387904.0, 7, OpKind::Mod, "4"},  // 2^62
        {-9223372036854775808.0, -1, OpKind::IntDiv, "9.223372036854776e+18"},
        {-9223372036854775808.0, -1, OpKind::Mod, "0"},
        {-9223372036854775808.0, 3, OpKind::Mod, "-2"},
        {1e20, 1, OpKind::IntDiv, "1e+20"},
        {-1e20, 3, OpKind::IntDiv, "-3.333333333333333e+19"},
        {1e20, 7, OpKind::Mod, "2"},
        {-1e20, 1e19, OpKind::Mod, "0"},  // never -0
        {1e20, 1e30, OpKind::IntDiv, "0"},
        {5, 1e30, OpKind::Mod, "5"},
        {nan, 1, OpKind::IntDiv, "0"},
        {5, std::numeric_limits<double>::infinity(), OpKind::Mod, "5"},
        {5, std::numeric_limits<double>::infinity(), OpKind::IntDiv, "0"},
        {-std::numeric_limits<double>::infinity(), 2, OpKind::IntDiv, "-inf"},
        {std::numeric_limits<double>::infinity(), 3, OpKind::Mod, "nan"},
    };
    for (const IntCase& c : cases) {
        const Value v = eval(op(c.kind, number(c.left), number(c.right)));
        EXPECT_EQ(display_text(v), c.display)
            << c.left << (c.kind == OpKind::Mod ? " mod " : " \\ ") << c.right;
        EXPECT_EQ(kind_of(v), Kind::Number);
    }
    // None of these divisors rounds to zero, so no message is written.
    EXPECT_TRUE(lines().empty());
}

// Divisors that round to zero (0.4, -0.5) or are NaN give 0 and a message, yet pc stays 0 and the
// program goes on. Plain / by zero is silent instead.
TEST_F(EvaluatorTest, DivisionByZeroReportsAndGoesOn) {
    EXPECT_EQ(display_text(eval(op(OpKind::IntDiv, number(5), number(0)))), "0");
    EXPECT_EQ(display_text(eval(op(OpKind::IntDiv, number(5), number(0.4)))), "0");
    EXPECT_EQ(display_text(eval(op(OpKind::Mod, number(5), number(-0.5)))), "0");
    EXPECT_EQ(display_text(eval(op(OpKind::IntDiv, number(5), nan_constant()))), "0");
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"Division by zero in \\", "Division by zero in \\",
                                        "Division by zero in MOD", "Division by zero in \\"}));
    EXPECT_EQ(interp_.pc, 0);
}

// A type mismatch writes a message and sets pc to kStopPc. The expression still finishes, with the
// failed part counted as 0.
TEST_F(EvaluatorTest, TypeMismatchStopsButTheExpressionCompletes) {
    // (1 + "a") + 5: the failed sum is 0 and evaluation goes on.
    const Value v = eval(op(OpKind::Add, op(OpKind::Add, number(1), text("a")), number(5)));
    EXPECT_EQ(display_text(v), "5");
    EXPECT_EQ(lines(),
              std::vector<std::string>{"Type mismatch: cannot mix number and string with '+'"});
    EXPECT_EQ(interp_.pc, Interpreter::kStopPc);

    // pc is reset so the second half shows that & also stops the program. & accepts only strings,
    // and a number or boolean operand gives 0 with a message.
    interp_.pc = 0;
    EXPECT_EQ(display_text(eval(op(OpKind::Concat, text("a"), number(1)))), "0");
    EXPECT_EQ(display_text(eval(op(OpKind::Concat, boolean(true), text("b")))), "0");
    EXPECT_EQ(lines().back(), "Type mismatch: '&' operator requires string operands");
    // Three lines in all: one from the '+' mismatch, then one from each & call.
    EXPECT_EQ(lines().size(), 3u);
    EXPECT_EQ(interp_.pc, Interpreter::kStopPc);
}

// AND and OR evaluate both operands even when the left one already decides the result, so a
// message from the right side still appears.
TEST_F(EvaluatorTest, LogicalOperatorsEvaluateBothOperands) {
    // 0 AND ("a" & 1): no short cut, so the right operand still reports.
    const Value v = eval(op(OpKind::And, number(0), op(OpKind::Concat, text("a"), number(1))));
    EXPECT_EQ(display_text(v), "false");
    EXPECT_EQ(lines().size(), 1u);
    eval(op(OpKind::Or, number(1), op(OpKind::IntDiv, number(1), number(0))));
    EXPECT_EQ(lines().size(), 2u);
}

// NaN comes from the nan constant. Every ordering comparison is false and <> is true, with NaN on
// either side or both.
TEST_F(EvaluatorTest, NanComparesLikeIeee) {
    const std::pair<OpKind, const char*> cases[] = {
        {OpKind::Eq, "false"}, {OpKind::Lt, "false"}, {OpKind::Le, "false"},
        {OpKind::Gt, "false"}, {OpKind::Ge, "false"}, {OpKind::Ne, "true"},
    };
    for (const auto& [kind, expected] : cases) {
        EXPECT_EQ(display_text(eval(op(kind, nan_constant(), number(1)))), expected);
        EXPECT_EQ(display_text(eval(op(kind, number(1), nan_constant()))), expected);
        EXPECT_EQ(display_text(eval(op(kind, nan_constant(), nan_constant()))), expected);
    }
}

// Strings order byte by byte as unsigned values, and a proper prefix is smaller. Against a number,
// the comparison uses number fields, with 0 for the string.
TEST_F(EvaluatorTest, StringsOrderByTheirBytes) {
    struct OrderCase {
        ExprPtr left;
        ExprPtr right;
        OpKind kind;
        bool expected;
    };
    OrderCase cases[] = {
        {text("abc"), text("abd"), OpKind::Lt, true},
        {text("ab"), text("abc"), OpKind::Lt, true},  // a proper prefix is smaller
        {text("abc"), text("ab"), OpKind::Gt, true},
        {text("b"), text("abc"), OpKind::Gt, true},
        {text("B"), text("a"), OpKind::Lt, true},  // upper case sorts first
        {text("abc"), text("abc"), OpKind::Le, true},
        {text("abc"), text("abc"), OpKind::Ge, true},
        {text("abc"), text("abc"), OpKind::Lt, false},
        {text(""), text("a"), OpKind::Lt, true},
        {text("\xff"), text("a"), OpKind::Gt, true},  // bytes compare unsigned
        // A string against a number compares the number fields (a string has 0).
        {text("z"), number(1), OpKind::Lt, true},
        {text("z"), number(0), OpKind::Ge, true},
        {number(-1), text("a"), OpKind::Lt, true},
    };
    for (OrderCase& c : cases) {
        const Value v = eval(op(c.kind, std::move(c.left), std::move(c.right)));
        EXPECT_TRUE(v.is_boolean());
        // A boolean result carries 1 or 0 in its number field.
        EXPECT_EQ(v.number() == 1, c.expected) << static_cast<int>(c.kind);
    }
}

TEST_F(EvaluatorTest, RationalPath) {
    std::vector<Case> cases;
    auto add = [&](const char* what, ExprPtr tree, const char* display, Kind kind) {
        cases.push_back({what, std::move(tree), display, kind});
    };
    add("1/3r + 1/6r", op(OpKind::Add, rational(1, 3), rational(1, 6)), "1/2", Kind::Rational);
    add("1/2r - 1/2r", op(OpKind::Sub, rational(1, 2), rational(1, 2)), "0", Kind::Rational);
    add("2/3r * 3", op(OpKind::Mul, rational(2, 3), number(3)), "2", Kind::Rational);
    add("1 / 3r", op(OpKind::Div, number(1), rational(3, 1)), "1/3", Kind::Rational);
    add("0.25 + 1/4r", op(OpKind::Add, number(0.25), rational(1, 4)), "1/2", Kind::Rational);
    add("(2/3r) ^ 3", op(OpKind::Pow, rational(2, 3), number(3)), "8/27", Kind::Rational);
    add("(2/3r) ^ -2", op(OpKind::Pow, rational(2, 3), negate(number(2))), "9/4", Kind::Rational);
    add("(2/3r) ^ 0", op(OpKind::Pow, rational(2, 3), number(0)), "1", Kind::Rational);
    add("2 ^ 3r", op(OpKind::Pow, number(2), rational(3, 1)), "8", Kind::Rational);
    add("(2/3r) ^ 0.5 leaves exact arithmetic", op(OpKind::Pow, rational(2, 3), number(0.5)),
        "0.816496580927726", Kind::Number);
    add("4r ^ 1/2r is a real power", op(OpKind::Pow, rational(4, 1), rational(1, 2)), "2",
        Kind::Number);
    add("1/2r = 0.5", op(OpKind::Eq, rational(1, 2), number(0.5)), "true", Kind::Boolean);
    add("1/3r = 0.3333", op(OpKind::Eq, rational(1, 3), number(0.3333)), "false", Kind::Boolean);
    add("1/3r <> 1/3r", op(OpKind::Ne, rational(1, 3), rational(1, 3)), "false", Kind::Boolean);
    add("1/3r < 0.34", op(OpKind::Lt, rational(1, 3), number(0.34)), "true", Kind::Boolean);
    add("1/3r > 0.34", op(OpKind::Gt, rational(1, 3), number(0.34)), "false", Kind::Boolean);
    add("-1/2r <= -1/2r", op(OpKind::Le, rational(-1, 2), rational(-1, 2)), "true", Kind::Boolean);
    add("1/2r >= 2/3r", op(OpKind::Ge, rational(1, 2), rational(2, 3)), "false", Kind::Boolean);
    // Operators the exact path does not handle work on the quotients.
    add("7/2r \\ 1 (3.5 becomes 4)", op(OpKind::IntDiv, rational(7, 2), number(1)), "4",
        Kind::Number);
    add("1/2r AND 1", op(OpKind::And, rational(1, 2), number(1)), "true", Kind::Boolean);
    add("\"a\" + 1/2r counts the string as 0", op(OpKind::Add, text("a"), rational(1, 2)), "1/2",
        Kind::Rational);
    check(cases);
    EXPECT_TRUE(lines().empty());

    // Division by a rational zero and zero raised to a negative power both write messages and give
    // 0. pc stays 0, so the program is not stopped.
    EXPECT_EQ(display_text(eval(op(OpKind::Div, rational(1, 2), rational(0, 1)))), "0");
    EXPECT_EQ(display_text(eval(op(OpKind::Pow, rational(0, 1), negate(number(1))))), "0");
    EXPECT_EQ(lines(), (std::vector<std::string>{"Division by zero in rational arithmetic",
                                                 "Division by zero in negative rational power"}));
    EXPECT_EQ(interp_.pc, 0);
}

TEST_F(EvaluatorTest, ComplexPath) {
    std::vector<Case> cases;
    auto add = [&](const char* what, ExprPtr tree, const char* display, Kind kind) {
        cases.push_back({what, std::move(tree), display, kind});
    };
    add("2i", imaginary(2), "2i", Kind::Complex);
    add("-(2i)", negate(imaginary(2)), "-2i", Kind::Complex);
    add("3 + 4i", complex_literal(3, 4), "3 + 4i", Kind::Complex);
    add("3 - i", op(OpKind::Sub, number(3), imaginary(1)), "3 - i", Kind::Complex);
    add("(1+2i) * (3-i)",
        op(OpKind::Mul, complex_literal(1, 2), op(OpKind::Sub, number(3), imaginary(1))), "5 + 5i",
        Kind::Complex);
    add("(1+1i) ^ 2 hides the tiny real part", op(OpKind::Pow, complex_literal(1, 1), number(2)),
        "2i", Kind::Complex);
    add("0i ^ 0", op(OpKind::Pow, imaginary(0), number(0)), "1", Kind::Complex);
    add("0i ^ -1 is 0 without a message", op(OpKind::Pow, imaginary(0), negate(number(1))), "0",
        Kind::Complex);
    add("1 + 1e-13i = 1", op(OpKind::Eq, complex_literal(1, 1e-13), number(1)), "true",
        Kind::Boolean);
    add("1 + 1e-11i = 1", op(OpKind::Eq, complex_literal(1, 1e-11), number(1)), "false",
        Kind::Boolean);
    add("1 + 1e-11i <> 1", op(OpKind::Ne, complex_literal(1, 1e-11), number(1)), "true",
        Kind::Boolean);
    add("a complex operand wins over a rational", op(OpKind::Add, rational(1, 2), imaginary(1)),
        "0.5 + i", Kind::Complex);
    // Operators that are not complex-aware see the real parts.
    add("(2 + 5i) < 3", op(OpKind::Lt, complex_literal(2, 5), number(3)), "true", Kind::Boolean);
    add("(7 + 1i) \\ 2", op(OpKind::IntDiv, complex_literal(7, 1), number(2)), "3", Kind::Number);
    check(cases);
    EXPECT_TRUE(lines().empty());

    const Value q =
        eval(op(OpKind::Div, complex_literal(1, 2), op(OpKind::Sub, number(3), imaginary(1))));
    // The quotient is checked with a tolerance rather than by display: (1+2i)/(3-i) is 0.1 + 0.7i.
    EXPECT_NEAR(q.number(), 0.1, 1e-16);
    EXPECT_NEAR(q.imag(), 0.7, 1e-15);

    // Complex division by zero writes a message and gives 0, unlike the silent real /.
    EXPECT_EQ(display_text(eval(op(OpKind::Div, imaginary(2), number(0)))), "0");
    EXPECT_EQ(lines(), std::vector<std::string>{"Division by zero in complex arithmetic"});
    EXPECT_EQ(display_text(eval(op(OpKind::Concat, imaginary(2), text("x")))), "0");
    EXPECT_EQ(lines().back(), "Type mismatch: '&' operator requires string operands");
}

// A null tree evaluates to the number 0. A rational keeps its exact display but reports its
// quotient, 0.75, from number().
TEST_F(EvaluatorTest, LiteralsAndConstants) {
    EXPECT_EQ(kind_of(eval(nullptr)), Kind::Number);
    EXPECT_EQ(display_text(eval(nullptr)), "0");
    EXPECT_EQ(display_text(eval(boolean(false))), "false");
    EXPECT_EQ(display_text(eval(rational(3, 4))), "3/4");
    EXPECT_EQ(eval(rational(3, 4)).number(), 0.75);

    struct ConstantCase {
        ConstantId id;
        const char* display;
    };
    const ConstantCase cases[] = {
        {ConstantId::Pi, "3.141592653589793"},
        {ConstantId::Tau, "6.283185307179586"},
        {ConstantId::Euler, "2.718281828459045"},
        {ConstantId::Epsilon, "2.220446049250313e-16"},
        {ConstantId::Null, "0"},
        {ConstantId::Inf, "inf"},
        {ConstantId::Nan, "-nan"},
        {ConstantId::Date, "03-05-2024"},
        {ConstantId::Time, "07:08:09"},
        {ConstantId::Timer, "1700000000.25"},
    };
    for (const ConstantCase& c : cases) {
        // The constant is chosen by id, so the name text does not matter. DATE$ and TIME$ format
        // FixedClock's local time, and TIMER is its now_seconds.
        EXPECT_EQ(display_text(eval(name("whatever", c.id))), c.display);
    }
    EXPECT_EQ(eval(name("pi", ConstantId::Pi)).number(), M_PI);
    // epsilon is exactly 2^-52.
    EXPECT_EQ(eval(name("epsilon", ConstantId::Epsilon)).number(), std::ldexp(1.0, -52));
    EXPECT_EQ(display_text(eval(negate(name("inf", ConstantId::Inf)))), "-inf");
    EXPECT_TRUE(eval(name("date$", ConstantId::Date)).is_string());

    // A constant wins over a variable of the same name.
    interp_.variables.set("timer", "5");
    // The stored variable "timer" is ignored.
    EXPECT_EQ(eval(name("timer", ConstantId::Timer)).number(), 1700000000.25);

    const Value r = eval(name("rnd", ConstantId::Rnd));
    // RND stays in [0, 1).
    EXPECT_GE(r.number(), 0.0);
    EXPECT_LT(r.number(), 1.0);
    EXPECT_TRUE(lines().empty());
}

TEST_F(EvaluatorTest, NamesReadVariablesByTheirStoredText) {
    // Variables are stored as text, and the kind is read from that text: "TRUE" is a boolean,
    // while the "RAT:" and "CPLX:" prefixes mark rational and complex values.
    interp_.variables.set("x", "0.3");
    interp_.variables.set("Total", "5");
    interp_.variables.set("flag", "TRUE");
    interp_.variables.set("a$", "007");
    interp_.variables.set("s", "12");
    interp_.variables.set("r", "RAT:3/4");
    interp_.variables.set("z", "CPLX:1,-2");

    EXPECT_EQ(display_text(eval(name("x"))), "0.3");
    EXPECT_EQ(display_text(eval(name("Total"))), "5");
    EXPECT_EQ(display_text(eval(name("total"))), "0");  // names are case-sensitive
    EXPECT_EQ(kind_of(eval(name("flag"))), Kind::Boolean);
    EXPECT_EQ(kind_of(eval(name("r"))), Kind::Rational);
    EXPECT_EQ(display_text(eval(name("z"))), "1 - 2i");
    // An unset name ending in $ reads as an empty string.
    EXPECT_EQ(kind_of(eval(name("unset$"))), Kind::String);
    EXPECT_EQ(display_text(eval(name("unset$"))), "");

    const Value a = eval(name("a$"));
    // A $ name stays text, keeping its leading zeros, while "12" under a plain name reads as a
    // number.
    EXPECT_TRUE(a.is_string());
    EXPECT_EQ(a.text(), "007");
    EXPECT_EQ(eval(name("s")).number(), 12);

    // A string declaration (keyed lower-case) makes the variable read as text.
    interp_.string_decls.set("s", "1");
    const Value s = eval(name("s"));
    EXPECT_TRUE(s.is_string());
    EXPECT_EQ(s.text(), "12");

    // An interned id from the parser is used as it stands.
    auto resolved = name("x");
    // A non-negative var_id is used directly, without looking the name up by text.
    resolved->var_id = interp_.variables.intern("x");
    EXPECT_EQ(display_text(eval(resolved)), "0.3");

    // A whole TYPE record is named by its variable name, in its written case.
    interp_.type_instances.set("pt", "Point");
    // type_instances is keyed in lower case, and a record evaluates to a string holding the name
    // as written in the tree ("Pt").
    const Value p = eval(name("Pt"));
    EXPECT_TRUE(p.is_string());
    EXPECT_EQ(p.text(), "Pt");
    interp_.type_instances.set("q", "");  // an empty entry is no record
    interp_.variables.set("q", "4");
    EXPECT_EQ(display_text(eval(name("q"))), "4");

    // Values travel by value: an operand survives any amount of evaluation.
    EXPECT_EQ(display_text(eval(op(OpKind::Concat, name("a$"), name("a$")))), "007007");
    EXPECT_TRUE(lines().empty());
}

// Only the first three arguments are evaluated before the name is resolved. The fourth argument's
// & mismatch therefore never appears. The unknown name is reported after the argument's message
// and gives 0.
TEST_F(EvaluatorTest, CallsEvaluateThreeArgumentsThenResolve) {
    std::vector<ExprPtr> args;
    args.push_back(op(OpKind::Add, number(1), text("a")));  // reports: evaluated
    args.push_back(number(2));
    args.push_back(number(3));
    args.push_back(op(OpKind::Concat, text("a"), number(1)));  // fourth: left alone
    const Value v = eval(call("nosuch", std::move(args)));
    EXPECT_EQ(display_text(v), "0");
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"Type mismatch: cannot mix number and string with '+'",
                                        "Unknown function or array: nosuch"}));

    EXPECT_TRUE(eval(call("str$", {})).is_string());
    // str$ with no arguments returns a string and adds no "unknown" message.
    EXPECT_EQ(lines().size(), 2u);  // a built-in is never "unknown"
}

TEST_F(EvaluatorTest, ConditionsUseConditionTruth) {
    // Condition truth does not trim: whitespace counts as true, unlike NOT, while the empty
    // string, 0, NaN and a null tree are false.
    EXPECT_TRUE(evaluate_condition(interp_, text("   ").get()));
    EXPECT_FALSE(evaluate_condition(interp_, text("").get()));
    EXPECT_FALSE(evaluate_condition(interp_, number(0).get()));
    EXPECT_FALSE(evaluate_condition(interp_, nan_constant().get()));
    EXPECT_TRUE(evaluate_condition(interp_, op(OpKind::Lt, number(1), number(2)).get()));
    EXPECT_FALSE(evaluate_condition(interp_, nullptr));
}

TEST(BuiltinTable, FindsEveryNameOfEveryGroup) {
    int matrix = 0;
    for (int32_t i = 0; i < kBuiltinCount; ++i) {
        const auto id = static_cast<BuiltinId>(i);
        // Every id's name must round-trip through find_builtin back to the same id.
        EXPECT_EQ(find_builtin(builtin_name(id)), i) << builtin_name(id);
        if (builtin_group(id) == BuiltinGroup::Matrix) ++matrix;
    }
    // The table holds 159 built-ins, 46 of them in the Matrix group.
    EXPECT_EQ(matrix, 46);
    EXPECT_EQ(kBuiltinCount, 159);

    EXPECT_EQ(find_builtin("str$"), static_cast<int32_t>(BuiltinId::StrS));
    EXPECT_EQ(builtin_group(BuiltinId::DgetS), BuiltinGroup::Dict);
    EXPECT_EQ(builtin_group(BuiltinId::Fileexists), BuiltinGroup::File);
    EXPECT_EQ(builtin_group(BuiltinId::Catan), BuiltinGroup::Complex);
    EXPECT_EQ(builtin_group(BuiltinId::FormatS), BuiltinGroup::String);
    // Lookup is exact: an upper-case name, "str" without its $, a prefix such as "mx" and names
    // outside the table all give -1.
    for (const char* absent : {"", "LEN", "str", "mx", "mxprints", "foo", "aaa", "zzz"}) {
        EXPECT_EQ(find_builtin(absent), -1) << absent;
    }
}
