// LineEditor: the edited input line of INPUT on a terminal. Keys come in as the
// keyboard decodes them; the editor keeps the text and the cursor and says how
// the screen must change.
//
// Left/Right, Home/End (also Ctrl+A/Ctrl+E), Backspace, Delete, Ctrl+K (to the
// end), Ctrl+U (to the start), Ctrl+W (the word before the cursor), Esc (the
// whole line), Up/Down (earlier lines entered in this run).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mirvel {

class LineEditor {
public:
    // Lines recalled with Up; the oldest are forgotten past this many.
    static constexpr size_t kMaxHistory = 500;

    explicit LineEditor(const std::vector<std::string>& history) : history_(history) {
        browse_ = history_.size();
    }

    // Applies one key. Returns the bytes that update the screen from the state
    // before to the state after (cursor moves, text, clear to end of line).
    std::string apply(std::string_view key);

    std::string text() const;
    // Bytes that put the cursor back where the line began and clear it.
    std::string erase_from_screen() const;

private:
    void set_text(std::string_view text);
    // Screen update after a change at character `from`; the cursor was at `old_cursor`.
    std::string redraw_from(size_t from, size_t old_cursor) const;
    std::string move_cursor(size_t from, size_t to) const;

    // One entry per character (a UTF-8 character stays whole).
    std::vector<std::string> chars_;
    size_t cursor_ = 0;
    const std::vector<std::string>& history_;
    size_t browse_ = 0;  // history_.size() while editing a new line
    std::string draft_;  // the new line, kept while browsing the history
};

}  // namespace mirvel
