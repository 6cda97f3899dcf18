// ANSI SGR codes for the 16 palette colours: shared by every console that writes
// escape sequences (the terminal and the browser playground's terminal).
#pragma once

#include <string>

namespace mirvel {

// SGR parameters for palette colours 0 to 15 (other numbers use their low four bits).
int sgr_foreground(int colour);
int sgr_background(int colour);

// The whole escape sequence for an SGR parameter: "\x1b[<code>m".
std::string sgr_sequence(int code);

// Clears the screen and puts the cursor at the top left.
inline constexpr const char* kAnsiClearScreen = "\x1b[2J\x1b[H";

// Restores the terminal's own colours when output ends.
inline constexpr const char* kAnsiResetAttributes = "\x1b[0m";

// The sequence that moves the cursor to a 1-based row and column.
std::string cursor_position_sequence(int row, int column);

}  // namespace mirvel
