// The stack guard: on a thread whose stack is nearly all reserve, recursion in the
// evaluator, in procedure calls and in the parser ends with "Out of stack space"
// instead of a crash, and what was printed before is all there.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "driver/interpreter.h"
#include "exec/statements.h"
#include "lexer/tokenizer.h"
#include "parser/program_parser.h"
#include "platform/big_stack.h"
#include "platform/testing.h"

using namespace mirvel;

namespace {

// Only a little room above the guard's reserve, so that any real recursion
// reaches the guard long before a depth limit, in every build.
constexpr size_t kSmallStack = Interpreter::kStackReserveBytes + 64 * 1024;

struct Outcome {
    std::string output;
    int32_t syntax_errors = 0;
};

// Parses on the test's own stack, then runs the program on a small one.
Outcome run_on_small_stack(const std::string& text) {
    Platform platform;
    platform.console = std::make_unique<RecordingConsole>();
    Interpreter interp(std::move(platform), true);
    parse_program(tokenize(text), interp);
    if (interp.syntax_errors == 0) {
        run_on_big_stack(kSmallStack, [&] {
            interp.guard_stack_of_this_thread();
            run_program(interp);
        });
    }
    return {static_cast<RecordingConsole&>(interp.console()).output, interp.syntax_errors};
}

Outcome parse_on_small_stack(const std::string& text) {
    Platform platform;
    platform.console = std::make_unique<RecordingConsole>();
    Interpreter interp(std::move(platform), true);
    run_on_big_stack(kSmallStack, [&] {
        interp.guard_stack_of_this_thread();
        parse_program(tokenize(text), interp);
    });
    return {static_cast<RecordingConsole&>(interp.console()).output, interp.syntax_errors};
}

std::string nested(const std::string& open, const std::string& inner, const std::string& close,
                   int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += open;
    text += inner;
    for (int i = 0; i < times; ++i) text += close;
    return text;
}

TEST(StackGuard, RecursionInsideDeepExpressionsStopsWithAMessage) {
    struct Case {
        const char* what;
        std::string body;
    };
    const Case cases[] = {
        {"unary minus", nested("-(", "f(n + 1)", ")", 100)},
        {"built-in calls", nested("ABS(", "f(n + 1)", ")", 40)},
    };
    for (const Case& c : cases) {
        const Outcome out = run_on_small_stack("PRINT \"before\"\nFUNCTION f(n)\n  f = " + c.body +
                                               "\nEND FUNCTION\nPRINT f(1)\nPRINT \"after\"\n");
        // The innermost call stops; every level above completes its statement.
        EXPECT_EQ(out.output, "before\nOut of stack space\n0\nafter\n") << c.what;
    }
}

TEST(StackGuard, RecursiveSubCallsStopWithAMessage) {
    const Outcome out = run_on_small_stack(
        "SUB down(n)\n  depth = n\n  down n + 1\nEND SUB\nPRINT \"start\"\ndown 1\n"
        "PRINT depth > 1; \" \"; depth < 255\n");
    EXPECT_EQ(out.output, "start\nOut of stack space\ntrue true\n");
}

TEST(StackGuard, DeepNestingInTheParserIsOneSyntaxError) {
    // Below the expression depth limit: only the stack can stop it here.
    const Outcome out = parse_on_small_stack("PRINT 1\nx = " + nested("(", "1", ")", 990) + "\n");
    EXPECT_EQ(out.syntax_errors, 1);
    EXPECT_NE(out.output.find("Out of stack space\n"), std::string::npos) << out.output;
    EXPECT_EQ(out.output.find("nested too deeply"), std::string::npos) << out.output;
}

// Out of memory on the run's thread must reach the entry point's handler.
TEST(BigStack, ExceptionsReachTheCaller) {
    EXPECT_THROW(run_on_big_stack(kSmallStack, [] { throw std::bad_alloc(); }), std::bad_alloc);
    int ran = 0;
    run_on_big_stack(kSmallStack, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

}  // namespace
