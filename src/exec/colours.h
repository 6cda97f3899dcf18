// Colour numbers of the 16-colour palette and the colour-name table. Every place
// that turns a script's colour (a number or a name) into a palette number goes
// through colour_of.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "runtime/value.h"

namespace mirvel {

// Palette numbers the console statements use by meaning.
inline constexpr int kColourBlack = 0;
inline constexpr int kColourRed = 4;
inline constexpr int kColourWhite = 7;
inline constexpr int kColourLightGreen = 10;
inline constexpr int kColourLightCyan = 11;
inline constexpr int kColourLightRed = 12;
inline constexpr int kColourLightMagenta = 13;
inline constexpr int kColourYellow = 14;

struct ColourName {
    std::string_view name;  // lower case
    int number;
};

// The one colour-name table. "gray" is a second name for 7.
inline constexpr std::array<ColourName, 17> kColourNames = {{
    {"black", 0},
    {"blue", 1},
    {"green", 2},
    {"cyan", 3},
    {"red", 4},
    {"magenta", 5},
    {"brown", 6},
    {"white", 7},
    {"gray", 7},
    {"darkgray", 8},
    {"lightblue", 9},
    {"lightgreen", 10},
    {"lightcyan", 11},
    {"lightred", 12},
    {"lightmagenta", 13},
    {"yellow", 14},
    {"brightwhite", 15},
}};

// The palette number of a colour name, trimmed of spaces and in any letter case.
std::optional<int> colour_by_name(std::string_view name);

// A number is rounded down and reduced to its low four bits (16 is 0, -1 is 15);
// a string is looked up by name; an unknown name and a missing value give 7.
int colour_of(const Value* v);
inline int colour_of(const Value& v) {
    return colour_of(&v);
}

}  // namespace mirvel
