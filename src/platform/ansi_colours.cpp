// The palette-to-ANSI colour mapping and the escape sequences built on it.
#include "platform/ansi_colours.h"

#include <array>
#include <cstddef>

namespace mirvel {
namespace {

// ANSI colour index of each of the first eight palette colours; the palette puts
// blue before red where ANSI puts red first. Palette 6 (brown) is ANSI's dark
// yellow; 8 to 15 are the bright versions of 0 to 7.
constexpr std::array<int, 8> kAnsiIndex = {
    0,  // black
    4,  // blue
    2,  // green
    6,  // cyan
    1,  // red
    5,  // magenta
    3,  // brown
    7,  // white
};
constexpr int kSgrForeground = 30;
constexpr int kSgrBrightForeground = 90;
constexpr int kSgrBackground = 40;
constexpr int kSgrBrightBackground = 100;

int sgr_code(int colour, int base, int bright_base) {
    int palette = colour & 15;
    return (palette < 8 ? base : bright_base) + kAnsiIndex[static_cast<size_t>(palette & 7)];
}

}  // namespace

int sgr_foreground(int colour) {
    return sgr_code(colour, kSgrForeground, kSgrBrightForeground);
}
int sgr_background(int colour) {
    return sgr_code(colour, kSgrBackground, kSgrBrightBackground);
}

std::string sgr_sequence(int code) {
    return "\x1b[" + std::to_string(code) + "m";
}

std::string cursor_position_sequence(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace mirvel
