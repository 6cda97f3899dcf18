#include <gtest/gtest.h>

#include "runtime/variables.h"

using namespace mirvel;

TEST(Variables, ReadsGiveWhatTheStoredTextWouldGive) {
    VariableTable vars;
    int32_t x = vars.intern(" x ");
    EXPECT_EQ(vars.intern("x"), x);
    EXPECT_NE(vars.intern("X"), x);  // names are case-sensitive

    vars.assign(x, Value::of_number(0.1 + 0.2));
    EXPECT_EQ(vars.read(x, false).number(), 0.3);
    EXPECT_EQ(vars.stored(x), "0.3");
    vars.assign(x, Value::of_number(1.0 / 3.0));
    EXPECT_EQ(vars.read(x, false).number(), 0.3333333333333333);
    vars.assign(x, Value::of_boolean(true));
    EXPECT_TRUE(vars.read(x, false).is_boolean());
    EXPECT_EQ(vars.read(x, true).text(), "true");
    vars.assign(x, Value::of_rational(3, 4));
    EXPECT_EQ(vars.read_number(x), 0.75);
    EXPECT_EQ(vars.stored(x), "RAT:3/4");
    vars.assign(x, Value::of_string("12abc"));
    EXPECT_EQ(vars.read(x, false).number(), 12);
    EXPECT_EQ(vars.read(x, true).text(), "12abc");
    vars.assign_text(x, "FALSE");
    EXPECT_TRUE(vars.read(x, false).is_boolean());

    int32_t s = vars.intern("s$");
    EXPECT_EQ(vars.read(s, true).text(), "");
    EXPECT_EQ(vars.read(vars.intern("never"), false).number(), 0);
}

TEST(Variables, ScopeSavesRestoreInReverseOrderAndMatchNamesCaseInsensitively) {
    VariableTable vars;
    ScopeSaves saves;
    vars.set("a", "1");
    vars.set("X", "10");
    // Give a variable a new text inside the call, saving the old one first.
    const auto set_in_scope = [&](const char* name, const Value& v) {
        const int32_t id = vars.intern(name);
        saves.save(vars, id);
        vars.assign(id, v);
    };
    const int32_t outer = saves.begin_call();
    set_in_scope("a", Value::of_number(2));
    set_in_scope("a", Value::of_number(3));  // already saved: the first text comes back
    set_in_scope("fresh", Value::of_number(5));
    set_in_scope("X", Value::of_number(11));
    set_in_scope("x", Value::of_number(12));  // same name for the save list: not saved
    EXPECT_EQ(vars.get("a"), "3");
    // A nested call saves "a" again although the outer call saved it too.
    const int32_t inner = saves.begin_call();
    set_in_scope("a", Value::of_number(4));
    saves.end_call(vars, inner);
    EXPECT_EQ(vars.get("a"), "3");
    saves.end_call(vars, outer);
    EXPECT_EQ(vars.get("a"), "1");
    EXPECT_EQ(vars.get("fresh"), "");
    EXPECT_EQ(vars.get("X"), "10");
    EXPECT_EQ(vars.get("x"), "12");  // its text is not put back

    // A second call reuses the entries and starts with an empty list of its own.
    const int32_t second = saves.begin_call();
    set_in_scope("a", Value::of_number(7));
    saves.end_call(vars, second);
    EXPECT_EQ(vars.get("a"), "1");
}

TEST(Variables, AppendAndInPlaceReadsMatchTheStoredText) {
    VariableTable vars;
    const int32_t s = vars.intern("s$");
    ASSERT_NE(vars.text_view(s), nullptr);  // never assigned: the empty text
    EXPECT_EQ(*vars.text_view(s), "");
    vars.append_text(s, "ab");
    vars.append_text(s, "cd");
    EXPECT_EQ(vars.read(s, true).text(), "abcd");
    EXPECT_EQ(vars.text_view(s), vars.text_view(s));  // the cell's own text, not a copy
    EXPECT_EQ(*vars.text_view(s), "abcd");

    // A cell that holds a decoded value has no text to view; appending starts
    // from the text it would read back as.
    const int32_t cases[] = {vars.intern("n"), vars.intern("b"), vars.intern("r")};
    vars.assign(cases[0], Value::of_number(0.1 + 0.2));
    vars.assign(cases[1], Value::of_boolean(false));
    vars.assign(cases[2], Value::of_rational(1, 2));
    const char* expected[] = {"0.3+", "false+", "RAT:1/2+"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(vars.text_view(cases[i]), nullptr);
        vars.append_text(cases[i], "+");
        EXPECT_EQ(vars.read(cases[i], true).text(), expected[i]);
    }

    // Assigning a string value takes its text over.
    Value v = Value::of_string("moved");
    vars.assign(s, std::move(v));
    EXPECT_EQ(vars.stored(s), "moved");
    vars.assign(s, Value::of_number(5));
    EXPECT_EQ(vars.stored(s), "5");
}
