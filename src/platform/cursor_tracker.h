// CursorTracker: where the cursor stands after text is written, so that TAB, print
// zones and the line editor know the column without asking the device.
#pragma once

#include <string_view>

namespace mirvel {

class CursorTracker {
  public:
    // Tab stops are every 8 columns: 1, 9, 17, ...
    static constexpr int kTabWidth = 8;

    // Moves the cursor over `text` on a screen of `width` columns and `height` rows.
    // A character in the last column wraps to the next row; rows stop at the bottom
    // (the screen scrolls). A UTF-8 sequence takes one column; '\b' steps back.
    void advance(std::string_view text, int width, int height);
    void move_to(int row, int column) {
        row_ = row;
        column_ = column;
    }
    // Keeps the cursor on a screen that has shrunk.
    void clamp(int width, int height);

    int column() const { return column_; }  // 1-based
    int row() const { return row_; }        // 1-based

  private:
    void step(int width, int height);
    void next_row(int height);

    int column_ = 1;
    int row_ = 1;
    // Continuation bytes still expected for the current UTF-8 sequence.
    int continuations_ = 0;
};

}  // namespace mirvel
