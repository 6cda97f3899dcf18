// The items of INPUT #: how one value is cut from a file and how a numeric item
// becomes a number.
#pragma once

#include <string>
#include <string_view>

#include "files/file_channel.h"

namespace mirvel {

// Longest item taken at once; the characters after it start the next item.
inline constexpr size_t kMaxStringItem = 4096;
inline constexpr size_t kMaxNumericItem = 67;

// The next item at the channel's position, and the one separator after it (a
// comma or a line end). Quoted items keep their commas and spaces; an unquoted
// numeric item also ends at a space or tab. At the end of the file: "".
std::string read_item(FileChannel& file, bool numeric);

// A decimal number with optional sign, fraction and exponent ("D" as well as
// "E"), or "&H", "&O", "&B" (or "&" and a digit: octal) integers. Conversion
// stops at the first character that does not fit; nothing that fits gives 0.
double item_number(std::string_view item);

}  // namespace mirvel
