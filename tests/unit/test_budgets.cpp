// The budgets an embedder sets on an Interpreter: a statement budget that ends
// endless scripts quietly, and a memory budget on the largest array and text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "driver/interpreter.h"
#include "driver/run_source.h"
#include "platform/testing.h"

using namespace mirvel;

namespace {

class StillClock : public Clock {
public:
    LocalTime local_time() override { return LocalTime{}; }
    double now_seconds() override { return 0; }
    void pause_ms(int64_t) override {}
};

class BudgetTest : public ::testing::Test {
protected:
    static Platform make_platform() {
        Platform p;
        p.console = std::make_unique<RecordingConsole>();
        p.clock = std::make_unique<StillClock>();
        return p;
    }
    std::string output() { return static_cast<RecordingConsole&>(interp_.console()).output; }

    Interpreter interp_{make_platform(), true};
};

TEST_F(BudgetTest, StatementBudgetEndsEndlessLoopsAtEveryLevel) {
    interp_.set_statement_budget(1000);
    run_source(interp_,
               "PRINT \"start\"\nSUB spin\n  DO\n    n = n + 1\n  LOOP\nEND SUB\nspin\n"
               "PRINT \"never\"\n");
    EXPECT_TRUE(interp_.statement_budget_spent());
    EXPECT_EQ(output(), "start\n");
}

TEST_F(BudgetTest, StatementBudgetCountsEveryStatementExactly) {
    // DO, the assignment and LOOP each count: 1,000 statements are 333 rounds
    // and one more DO, longer than one countdown of the run loop (1,024) or
    // well inside it.
    for (const auto& [budget, rounds] :
         {std::pair{1000, 333.0}, std::pair{2500, 833.0}, std::pair{3, 1.0}, std::pair{1, 0.0}}) {
        Interpreter interp{make_platform(), true};
        interp.set_statement_budget(static_cast<uint64_t>(budget));
        run_source(interp, "DO\n  n = n + 1\nLOOP\n");
        EXPECT_TRUE(interp.statement_budget_spent());
        const int32_t n = interp.variables.lookup("n");
        EXPECT_EQ(n < 0 ? 0.0 : interp.variables.read_number(n), rounds) << budget;
    }
}

TEST_F(BudgetTest, WithoutABudgetNothingIsCounted) {
    run_source(interp_, "FOR i = 1 TO 5000 : NEXT i\nPRINT i\n");
    EXPECT_FALSE(interp_.statement_budget_spent());
    EXPECT_EQ(output(), "5001\n");
}

TEST_F(BudgetTest, MemoryBudgetCapsArraysAndTexts) {
    interp_.set_memory_budget(1 << 16);  // 8,192 numbers or 64 KiB of text
    // A stopping error inside a SUB ends only the SUB.
    run_source(
        interp_,
        "SUB arrays\n  DIM ok(8191)\n  PRINT UBOUND(ok)\n  DIM big(8192)\nEND SUB\n"
        "SUB texts\n  a$ = STRING$(40000, \"y\")\n  b$ = a$ + a$\n  PRINT \"never\"\nEND SUB\n"
        "arrays\nPRINT LEN(STRING$(65536, \"x\")); LEN(STRING$(65537, \"x\"))\ntexts\n");
    EXPECT_EQ(output(),
              "8191\nArray too large: big\n65536String too long in STRING$\n0\n"
              "String too long\n");
}

TEST_F(BudgetTest, CompoundAppendRespectsTheTextLimit) {
    interp_.set_memory_budget(1 << 16);
    run_source(interp_, "a$ = \"x\"\nFOR i = 1 TO 30\n  a$ += a$\nNEXT i\nPRINT \"never\"\n");
    EXPECT_EQ(output(), "String too long\n");
}

}  // namespace
