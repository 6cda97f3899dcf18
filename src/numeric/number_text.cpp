// Number text and numeric parsing: pure text work on doubles.
#include "numeric/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include "numeric/double_chars.h"

namespace mirvel {
namespace {

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// &H, &O, &B and bare & (octal): the longest run of digits, saturating like strtoull.
double parse_based(std::string_view rest) {
    int base = 8;
    size_t start = 1;
    char letter = rest[1];
    if (letter == 'H' || letter == 'h') {
        base = 16;
        start = 2;
    } else if (letter == 'O' || letter == 'o') {
        start = 2;
    } else if (letter == 'B' || letter == 'b') {
        base = 2;
        start = 2;
    }
    uint64_t value = 0;
    bool overflow = false;
    for (size_t i = start; i < rest.size(); ++i) {
        int d = digit_value(rest[i]);
        if (d >= base) break;
        if (value > (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(d)) /
                        static_cast<uint64_t>(base))
            overflow = true;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    if (overflow) value = std::numeric_limits<uint64_t>::max();
    return static_cast<double>(static_cast<int64_t>(value));
}

}  // namespace

std::string number_text(double x) {
    if (std::isnan(x)) return std::signbit(x) ? "-nan" : "nan";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    // Integers below 2^53 print exactly; skip the general formatter for them.
    if (x == std::trunc(x) && std::fabs(x) < 1e15) {
        if (x == 0) return std::signbit(x) ? "-0" : "0";
        return std::to_string(static_cast<int64_t>(x));
    }
    char buffer[64];
    std::string text(buffer, double_chars_general(buffer, buffer + sizeof buffer, x, 16));
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

namespace {

// The digits of a text that is nothing but an optional sign and 1 to 15 digits.
std::optional<double> short_whole_number(std::string_view text) {
    constexpr size_t kExactDigits = 15;  // below 10^15 < 2^53: every such integer is exact
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    if (text.empty() || text.size() > kExactDigits) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    const auto number = static_cast<double>(value);
    return negative ? -number : number;
}

}  // namespace

double parse_number(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string_view rest = text.substr(i);
    if (rest.empty()) return 0;
    if (rest[0] == '&' && rest.size() >= 2) return parse_based(rest);
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) return 0;
    // A whole number of up to 15 digits (what a stored integer looks like) is
    // exact in a double: read it without the general conversion.
    if (auto whole = short_whole_number(rest)) return *whole;

    // Copy the candidate prefix with d/D read as e/E; stop at characters that can
    // never be part of a number so long texts are not copied whole.
    std::string number;
    number.reserve(std::min<size_t>(rest.size(), 64));
    for (char c : rest) {
        if (c == 'd') c = 'e';
        if (c == 'D') c = 'E';
        bool part = (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' ||
                    c == 'E' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!part) break;
        number.push_back(c);
    }
    // A sign followed by 0x reads as a signed zero, never as hexadecimal.
    size_t sign = (!number.empty() && (number[0] == '+' || number[0] == '-')) ? 1 : 0;
    if (number.size() >= sign + 2 && number[sign] == '0' &&
        (number[sign + 1] == 'x' || number[sign + 1] == 'X'))
        number.resize(sign + 1);
    const char* begin = number.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    if (end == begin) return 0;
    return value;
}

}  // namespace mirvel
