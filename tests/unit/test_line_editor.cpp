/*
 * Tests LineEditor by feeding it keys through apply and replaying the bytes it returns on
 * ScreenLine, a one-line terminal model. ScreenLine understands only cursor-left (D), cursor-right
 * (C) and erase-to-end (K) sequences, and stores one UTF-8 character per cell. Each case checks
 * three things: the editor's text, the replayed screen text and the screen cursor all agree, and
 * erase_from_screen then blanks the line. A second test walks the history with Up and Down and
 * checks that the typed draft comes back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/line_editor.h"

using namespace mirvel;

namespace {

// A terminal of one line: enough of the escape sequences the editor writes to
// check that the screen shows what the editor holds, with the cursor where it says.
struct ScreenLine {
    // Cells hold whole characters, so cursor counts characters, not bytes: after "ñ", "b", Home,
    // "a" the expected cursor is 1.
    std::vector<std::string> cells;  // one character each
    size_t cursor = 0;

    std::string text() const {
        std::string out;
        for (const std::string& c : cells) out += c;
        return out;
    }

    // A sequence is ESC [ then optional digits then one final letter. With no digits, count stays
    // 0, so "\x1b[K" truncates at the cursor. bytes[j] is read without a bounds check, so every
    // sequence must end with its letter inside bytes.
    void play(const std::string& bytes) {
        for (size_t i = 0; i < bytes.size();) {
            if (bytes.compare(i, 2, "\x1b[") == 0) {
                size_t j = i + 2;
                size_t count = 0;
                while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9') {
                    count = count * 10 + static_cast<size_t>(bytes[j++] - '0');
                }
                const char final = bytes[j];
                if (final == 'D') cursor -= count;
                if (final == 'C') cursor += count;
                if (final == 'K') cells.resize(cursor);
                i = j + 1;
                continue;
            }
            size_t end = i + 1;
            // UTF-8 continuation bytes have 10 as their top bits, so the mask gives 0x80. For
            // "\xc3\xb1", 0xb1 & 0xc0 = 0x80 and both bytes join one cell.
            while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xc0) == 0x80) {
                ++end;
            }
            std::string character = bytes.substr(i, end - i);
            // Like a terminal, printing overwrites the cell under the cursor, so after an insert
            // the editor must redraw the tail for the screen to match its text.
            if (cursor < cells.size()) {
                cells[cursor] = character;
            } else {
                cells.push_back(character);
            }
            ++cursor;
            i = end;
        }
    }
};

std::string key(ScanCode code) {
    return extended_key(code);
}

TEST(LineEditor, EditingKeysKeepTextAndScreenInStep) {
    const std::vector<std::string> no_history;
    struct Case {
        std::vector<std::string> keys;
        std::string text;
        size_t cursor;
    };
    // The expected results give the control keys their meaning. "\x01" goes to the start, "\x0b"
    // cuts to the end, "\x15" cuts everything before the cursor, and "\x17" removes the word
    // before it. Backspace at the start does nothing, and Escape empties the line.
    const Case cases[] = {
        {{"a", "b", "c", key(ScanCode::Left), "x"}, "abxc", 3},
        {{"a", "b", key(ScanCode::Home), "x", key(ScanCode::End), "y"}, "xaby", 4},
        {{"a", "b", "c", "\x01", key(ScanCode::Delete)}, "bc", 0},
        {{"a", "b", "c", "\x01", key(ScanCode::Right), "\x0b"}, "a", 1},
        {{"a", "b", "c", key(ScanCode::Left), "\x15"}, "c", 0},
        {{"o", "n", "e", " ", "t", "w", "o", " ", "\x17"}, "one ", 4},
        {{"a", "b", "\b", "\b", "\b", "c"}, "c", 1},
        {{"a", key(ScanCode::Left), key(ScanCode::Left), "\b", key(ScanCode::Delete)}, "", 0},
        {{"a", "\x1b", "b", "\t"}, "b", 1},
        {{"a", "\xc3\xb1", "b", key(ScanCode::Left), "\b"}, "ab", 1},
        {{"\xc3\xb1", "b", key(ScanCode::Home), "a"},
         "a\xc3\xb1"
         "b",
         1},
    };
    for (const Case& c : cases) {
        LineEditor editor(no_history);
        ScreenLine screen;
        // Each apply returns changes against the screen left by the previous key, so the outputs
        // must be played in order.
        for (const std::string& k : c.keys) screen.play(editor.apply(k));
        EXPECT_EQ(editor.text(), c.text);
        EXPECT_EQ(screen.text(), c.text);
        EXPECT_EQ(screen.cursor, c.cursor) << c.text;
        // Whatever the cursor position, erase_from_screen must remove everything drawn.
        screen.play(editor.erase_from_screen());
        EXPECT_EQ(screen.text(), "");
    }
}

// Up from a draft shows the newest entry, and Up at the oldest stays put. Down past the newest
// restores the draft "dr" with the cursor at its end.
TEST(LineEditor, UpAndDownWalkTheHistoryAndKeepTheDraft) {
    const std::vector<std::string> history = {"first", "second"};
    LineEditor editor(history);
    ScreenLine screen;
    for (const char* k : {"d", "r"}) screen.play(editor.apply(k));
    screen.play(editor.apply(key(ScanCode::Up)));
    EXPECT_EQ(editor.text(), "second");
    screen.play(editor.apply(key(ScanCode::Up)));
    screen.play(editor.apply(key(ScanCode::Up)));  // stays at the oldest
    EXPECT_EQ(editor.text(), "first");
    EXPECT_EQ(screen.text(), "first");
    screen.play(editor.apply(key(ScanCode::Down)));
    screen.play(editor.apply(key(ScanCode::Down)));
    EXPECT_EQ(editor.text(), "dr");
    EXPECT_EQ(screen.text(), "dr");
    EXPECT_EQ(screen.cursor, 2u);
}

}  // namespace
