// FORMAT$'s formatter: round to the pattern's decimals, then pad with zeros.
#include "numeric/format_number.h"

#include <cstddef>
#include <cstdint>
#include <limits>

#include "numeric/double_chars.h"
#include "numeric/number_text.h"
#include "numeric/scalar_math.h"
#include "runtime/text.h"

namespace mirvel {

namespace {

// Room for the integer digits of the largest double (309), a sign and a point.
constexpr size_t kFixedIntegerRoom = 320;

// v in fixed notation with exactly `decimals` places.
std::string fixed_text(double v, size_t decimals) {
    std::string buffer(kFixedIntegerRoom + decimals, '\0');
    int precision = decimals > static_cast<size_t>(std::numeric_limits<int>::max())
                        ? std::numeric_limits<int>::max()
                        : static_cast<int>(decimals);
    char* end = double_chars_fixed(buffer.data(), buffer.data() + buffer.size(), v, precision);
    buffer.resize(static_cast<size_t>(end - buffer.data()));
    return buffer;
}

}  // namespace

std::string format_number_pattern(double value, std::string_view pattern) {
    std::string_view trimmed = trim_spaces(pattern);
    if (trimmed.empty()) return number_text(value);

    size_t point = trimmed.find('.');
    if (point == std::string_view::npos) return number_text(round_half_away(value, 0));

    size_t decimals = trimmed.size() - point - 1;
    int32_t places = decimals > static_cast<size_t>(std::numeric_limits<int32_t>::max())
                         ? std::numeric_limits<int32_t>::max()
                         : static_cast<int32_t>(decimals);
    double rounded = round_half_away(value, places);
    std::string text = number_text(rounded);

    // Zeros appended after an exponent would change the number ("1.235e-05" + "0"
    // reads as 1.235e-50), so an exponent form is written out in full instead.
    if (text.find('e') != std::string::npos) return fixed_text(rounded, decimals);

    size_t text_point = text.find('.');
    if (text_point == std::string::npos) {
        text += '.';
        text.append(decimals, '0');
        return text;
    }
    size_t have = text.size() - text_point - 1;
    if (have < decimals) text.append(decimals - have, '0');
    return text;
}

}  // namespace mirvel
