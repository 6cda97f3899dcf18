// INKEY$ at a keyboard: key names, keys passed through unchanged, and the
// timeout, with a scripted keyboard and a clock that moves only when paused.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "driver/interpreter.h"
#include "eval/builtins.h"
#include "eval/evaluator.h"
#include "platform/key_decoder.h"
#include "platform/testing.h"

using namespace mirvel;

namespace {

// Time passes only through pause_ms, so a wait is counted, not slept.
class SteppingClock : public Clock {
public:
    LocalTime local_time() override { return {}; }
    double now_seconds() override { return 1700000000.0 + static_cast<double>(paused_ms) / 1000.0; }
    void pause_ms(int64_t ms) override { paused_ms += ms; }
    int64_t paused_ms = 0;
};

ExprPtr number(double x) {
    auto n = std::make_unique<ExprNode>();
    n->kind = ExprKind::Number;
    n->number = x;
    return n;
}

std::vector<ExprPtr> one(ExprPtr arg) {
    std::vector<ExprPtr> args;
    args.push_back(std::move(arg));
    return args;
}

ExprPtr call(std::string lower_name, std::vector<ExprPtr> args = {}) {
    auto n = std::make_unique<ExprNode>();
    n->kind = ExprKind::Call;
    n->text = std::move(lower_name);
    n->args = std::move(args);
    n->builtin = find_builtin(n->text);
    return n;
}

class InkeyTest : public ::testing::Test {
protected:
    InkeyTest() : interp_(make_platform(), false) {}

    Platform make_platform() {
        Platform p;
        p.console = std::make_unique<RecordingConsole>();
        auto keyboard = std::make_unique<ScriptedKeyboard>(*p.console);
        auto clock = std::make_unique<SteppingClock>();
        keyboard_ = keyboard.get();
        clock_ = clock.get();
        p.keyboard = std::move(keyboard);
        p.clock = std::move(clock);
        return p;
    }

    std::string inkey(std::vector<ExprPtr> args = {}) {
        const ExprPtr node = call("inkey$", std::move(args));
        return evaluate(interp_, node.get()).text();
    }

    ScriptedKeyboard* keyboard_ = nullptr;
    SteppingClock* clock_ = nullptr;
    Interpreter interp_;
};

TEST_F(InkeyTest, NamesKeysAndPassesOthersThrough) {
    const std::string lead255 = "\xff";
    struct KeyCase {
        std::string key;
        std::string result;
    };
    const std::vector<KeyCase> cases = {
        {extended_key(ScanCode::Up), "up"},
        {extended_key(ScanCode::Down), "down"},
        {extended_key(ScanCode::Left), "left"},
        {extended_key(ScanCode::Right), "right"},
        {extended_key(ScanCode::Home), "home"},
        {extended_key(ScanCode::End), "end"},
        {extended_key(ScanCode::PageUp), "pgup"},
        {extended_key(ScanCode::PageDown), "pgdn"},
        {extended_key(ScanCode::Delete), "del"},
        {extended_key(ScanCode::Insert), "ins"},
        // Some keyboards lead with 255 instead of 0.
        {lead255 + std::string(1, 72), "up"},
        // An extended key without a name comes back as it is.
        {extended_key(ScanCode::F1), extended_key(ScanCode::F1)},
        {"\x1b", "esc"},
        {"\r", "enter"},
        {"\b", "backspace"},
        {"\t", "tab"},
        {"a", "a"},
        {"\xc3\xa9", "\xc3\xa9"},  // a UTF-8 character stays whole
        // A scan code as an ordinary key is just that character: "H" is 72.
        {"H", "H"},
    };
    for (const KeyCase& c : cases) keyboard_->keys.push_back(c.key);
    for (const KeyCase& c : cases) EXPECT_EQ(inkey(), c.result) << "key " << c.result;
    EXPECT_TRUE(keyboard_->keys.empty());
}

TEST_F(InkeyTest, WaitsOnlyWhenGivenATimeout) {
    EXPECT_EQ(inkey(), "");
    EXPECT_EQ(inkey(one(number(0))), "");
    EXPECT_EQ(inkey(one(number(-3))), "");
    EXPECT_EQ(clock_->paused_ms, 0);

    // Nothing arrives: the poll goes on, a millisecond apart, until the time is up.
    EXPECT_EQ(inkey(one(number(0.05))), "");
    EXPECT_GE(clock_->paused_ms, 49);
    EXPECT_LE(clock_->paused_ms, 51);
}

}  // namespace
