// The two numeric text conversions every text form rests on: a double as
// text ("%.16g" with the clean-ups) and the number at the start of a text.
#pragma once

#include <string>
#include <string_view>

namespace mirvel {

// "%.16g" with the clean-ups: "inf", "-inf", "nan"/"-nan", "-0".
std::string number_text(double x);
// What x reads back as from its 16-digit number text: x rounded to 16
// significant digits (halves to even, as the text is written), then to the
// nearest double. Integers below 10^16 come back unchanged.
double number_read_back(double x);
// The number at the start of a text: &H/&O/&B/& bases, 0x gives 0, d as e, inf/nan.
double parse_number(std::string_view text);

}  // namespace mirvel
