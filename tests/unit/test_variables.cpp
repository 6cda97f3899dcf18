#include <gtest/gtest.h>

#include <string_view>
#include <vector>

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

// save_new_number moves the old content into the save list instead of copying
// it: every kind must come back intact, shared boxes keep their other owners,
// and a content without text comes back as never assigned.
TEST(Variables, NumberSavesMoveEveryKindOutAndBack) {
    VariableTable vars;
    ScopeSaves saves;
    const Value shared = Value::of_rational(1, 3);
    struct Case {
        const char* name;
        Value value;
        const char* stored;  // after the call
        bool empty;          // never assigned after the call
    };
    Case cases[] = {
        {"t", Value::of_string("text"), "text", false},
        {"r", shared, "RAT:1/3", false},
        {"c", Value::of_complex(1.5, -2), "CPLX:1.5,-2", false},
        {"b", Value::of_boolean(true), "true", false},
        {"n", Value::of_number(0.25), "0.25", false},
        {"e", Value::of_string(""), "", true},
        {"boxed_empty", Value::of_string("x"), "", true},
        {"never", Value{}, "", true},
    };
    std::vector<int32_t> ids;
    for (Case& c : cases) {
        const int32_t id = vars.intern(c.name);
        if (std::string_view(c.name) != "never") vars.assign(id, c.value);
        ids.push_back(id);
    }
    vars.assign_text(vars.intern("boxed_empty"), "");  // a text box holding no text
    const int32_t outer = saves.begin_call();
    saves.make_room(static_cast<int32_t>(ids.size()));
    for (const int32_t id : ids)
        saves.save_new_number_in_room(vars, id, saves.folded_id(vars, id), 7.0);
    for (const int32_t id : ids) EXPECT_EQ(vars.stored(id), "7");
    // A nested call over the same variables, saved one at a time.
    const int32_t inner = saves.begin_call();
    for (const int32_t id : ids) saves.save_new_number(vars, id, saves.folded_id(vars, id), 8.0);
    saves.end_call(vars, inner);
    for (const int32_t id : ids) EXPECT_EQ(vars.stored(id), "7");
    saves.end_call(vars, outer);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(vars.stored(ids[i]), cases[i].stored) << cases[i].name;
        EXPECT_EQ(vars.cell(ids[i]).is_empty(), cases[i].empty) << cases[i].name;
    }
    EXPECT_EQ(shared.rat_den(), 3);  // the other owner of the rational box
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
