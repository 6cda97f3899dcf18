// The two numeric text conversions every text form rests on: a double as
// text ("%.16g" with the clean-ups) and the number at the start of a text.
#pragma once

#include <string>
#include <string_view>

namespace mirvel {

// "%.16g" with the clean-ups: "inf", "-inf", "nan"/"-nan", "-0".
std::string number_text(double x);
// The number at the start of a text: &H/&O/&B/& bases, 0x gives 0, d as e, inf/nan.
double parse_number(std::string_view text);

}  // namespace mirvel
