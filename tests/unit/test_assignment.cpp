// The reserved-word check of assignment cannot be reached from a script (the
// parser refuses such targets), so it is pinned here on hand-built records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver/interpreter.h"
#include "exec/statements.h"
#include "platform/testing.h"

using namespace mirvel;

namespace {

Platform recording_platform() {
    Platform p;
    p.console = std::make_unique<RecordingConsole>();
    return p;
}

std::unique_ptr<AssignStmt> assign_number(Interpreter& interp, const std::string& name, double x,
                                          bool interned) {
    auto s = std::make_unique<AssignStmt>();
    s->target.name = name;
    if (interned) s->target.var_id = interp.variables.intern(name);
    s->value = std::make_unique<ExprNode>();
    s->value->number = x;
    return s;
}

}  // namespace

TEST(Assignment, ReservedTargetsStopWithTheirMessage) {
    Interpreter interp(recording_platform(), true);
    auto& console = static_cast<RecordingConsole&>(interp.console());
    for (bool interned : {true, false}) {
        interp.pc = 0;
        console.output.clear();
        const auto ok = assign_number(interp, "x", 2, interned);
        EXPECT_FALSE(execute_assign(interp, *ok));
        EXPECT_EQ(interp.variables.get("x"), "2");
        // The answer for one id is remembered; another id is judged on its own name.
        EXPECT_FALSE(execute_assign(interp, *ok));
        const auto pi = assign_number(interp, "PI", 3, interned);
        EXPECT_TRUE(execute_assign(interp, *pi));
        EXPECT_EQ(interp.pc, Interpreter::kStopPc);
        EXPECT_EQ(console.output, "Cannot reassign constant or keyword: PI\n");
    }
}
