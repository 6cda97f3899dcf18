// Number text and numeric parsing: pure text work on doubles.
#include "numeric/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include "numeric/double_bits.h"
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

// The decimal digits of a whole number, written backwards into a buffer.
std::string whole_number_text(int64_t value) {
    constexpr size_t kMaxChars = 21;  // a sign and the 19 digits of an int64, with room
    char buffer[kMaxChars];
    char* const end = buffer + kMaxChars;
    char* p = end;
    const bool negative = value < 0;
    // Negated as unsigned: no overflow even for the lowest int64.
    uint64_t rest = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative) *--p = '-';
    return std::string(p, end);
}

}  // namespace

std::string number_text(double x) {
    if (std::isnan(x)) return std::signbit(x) ? "-nan" : "nan";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    // Integers below 2^53 print exactly; skip the general formatter for them.
    // The cast test is much cheaper than a library trunc.
    if (x > -1e15 && x < 1e15 && static_cast<double>(static_cast<int64_t>(x)) == x) {
        if (x == 0) return std::signbit(x) ? "-0" : "0";
        return whole_number_text(static_cast<int64_t>(x));
    }
    char buffer[64];
    std::string text(buffer, double_chars_general(buffer, buffer + sizeof buffer, x, 16));
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

namespace {

// 10^0 to 10^19: every power of ten below 2^64.
constexpr uint64_t kPowersOfTen[] = {1ULL,
                                     10ULL,
                                     100ULL,
                                     1000ULL,
                                     10000ULL,
                                     100000ULL,
                                     1000000ULL,
                                     10000000ULL,
                                     100000000ULL,
                                     1000000000ULL,
                                     10000000000ULL,
                                     100000000000ULL,
                                     1000000000000ULL,
                                     10000000000000ULL,
                                     100000000000000ULL,
                                     1000000000000000ULL,
                                     10000000000000000ULL,
                                     100000000000000000ULL,
                                     1000000000000000000ULL,
                                     10000000000000000000ULL};
constexpr int kMaxPowerOfTen = 19;
// The same powers as doubles: all exact (up to 10^22 they are).
constexpr double kDoublePowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                         1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                         1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
constexpr uint64_t kExactDoubleLimit = 1ULL << 53;  // every integer up to it is a double
constexpr int kStoredDigits = 16;                   // the digits of a number text

int bit_length(unsigned __int128 v) {
    const auto high = static_cast<uint64_t>(v >> 64);
    if (high != 0) return 128 - __builtin_clzll(high);
    const auto low = static_cast<uint64_t>(v);
    return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// number_read_back of a positive normal x with exact integer arithmetic, for
// x from 10^-4 up (so the scaled products fit in 128 bits); nullopt elsewhere.
// x = m * 2^q; its 16-digit rounding is N * 10^-t with N = round(m * 10^t / 2^-q),
// and the double read back is N / 10^t rounded to 53 bits.
std::optional<double> read_back_exact(double x) {
    const auto bits = bits_of_double(x);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0 || biased == 0x7ff) return std::nullopt;
    const uint64_t m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    const int q = biased - 1075;
    if (q >= 0) return x <= 1e16 ? std::optional<double>(x) : std::nullopt;  // an integer
    // Decimal exponent of x, first from its binary one, then corrected.
    // (78913 / 2^18 is log10(2) to 6 digits; the shift floors negatives too.)
    int e = ((q + 52) * 78913) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int t = kStoredDigits - 1 - e;
        if (t < 0 || t > kMaxPowerOfTen || -q >= 127) return std::nullopt;
        const unsigned __int128 scaled =
            static_cast<unsigned __int128>(m) * kPowersOfTen[static_cast<size_t>(t)];
        const int shift = -q;
        if (bit_length(scaled) - shift > 60) {
            ++e;
            continue;
        }
        auto n = static_cast<uint64_t>(scaled >> shift);
        if (n >= kPowersOfTen[kStoredDigits]) {
            ++e;
            continue;
        }
        if (n < kPowersOfTen[kStoredDigits - 1]) {
            --e;
            continue;
        }
        const unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << shift) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest > half || (rest == half && (n & 1) != 0)) ++n;
        if (t == 0) return static_cast<double>(n);  // correctly rounded by the conversion
        // Both exact doubles: one correctly rounded division is the answer.
        if (n <= kExactDoubleLimit) return static_cast<double>(n) / kDoublePowersOfTen[t];
        // n / 10^t to 53 bits: a quotient of 55 to 56 bits, then rounded to even
        // with the remainder as the sticky bit.
        const uint64_t divisor = kPowersOfTen[static_cast<size_t>(t)];
        const int k = 55 + bit_length(divisor) - bit_length(n);
        const unsigned __int128 numerator = static_cast<unsigned __int128>(n) << k;
        const unsigned __int128 quotient = numerator / divisor;
        const bool sticky = numerator % divisor != 0;
        const int drop = bit_length(quotient) - 53;
        auto kept = static_cast<uint64_t>(quotient >> drop);
        const auto dropped = static_cast<uint64_t>(quotient & ((1ULL << drop) - 1));
        const uint64_t halfway = 1ULL << (drop - 1);
        if (dropped > halfway || (dropped == halfway && (sticky || (kept & 1) != 0))) ++kept;
        // Times 2^(drop - k), a normal power of two here: exact, no library call.
        const auto power = static_cast<uint64_t>(1023 + drop - k) << 52;
        return static_cast<double>(kept) * double_of_bits(power);
    }
    return std::nullopt;
}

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

double number_read_back(double x) {
    if (!std::isfinite(x) || x == 0) return x;
    if (auto exact = read_back_exact(std::fabs(x))) return std::signbit(x) ? -*exact : *exact;
    // Elsewhere (very small or very large numbers): through the text itself.
    char buffer[32];
    char* end = double_chars_general(buffer, buffer + sizeof buffer - 1, x, kStoredDigits);
#if defined(__cpp_lib_to_chars)
    double back = x;
    std::from_chars(buffer, end, back);
    return back;
#else
    *end = '\0';
    return std::strtod(buffer, nullptr);
#endif
}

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
