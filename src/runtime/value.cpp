// Value text forms: number text, numeric parsing, stored and display texts, truth.
#include "runtime/value.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "numeric/double_chars.h"
#include "numeric/rational.h"

namespace mirvel {
namespace {

constexpr double kComplexDisplayThreshold = 1e-15;

std::string complex_stored_text(double re, double im) {
    return "CPLX:" + number_text(re) + "," + number_text(im);
}

bool parse_complex_stored_text(std::string_view text, double& re, double& im) {
    if (text.size() < 5 || text.substr(0, 5) != "CPLX:") return false;
    std::string_view rest = text.substr(5);
    size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return false;
    re = parse_number(rest.substr(0, comma));
    im = parse_number(rest.substr(comma + 1));
    return true;
}

std::string complex_display_text(double re, double im) {
    double r = std::fabs(re) < kComplexDisplayThreshold ? 0.0 : re;
    double m = std::fabs(im) < kComplexDisplayThreshold ? 0.0 : im;
    if (m == 0) return number_text(r);
    std::string t = m == 1 ? "i" : m == -1 ? "-i" : number_text(m) + "i";
    if (r == 0) return t;
    if (m > 0) return number_text(r) + " + " + t;
    std::string u = m == -1 ? "i" : number_text(std::fabs(m)) + "i";
    return number_text(r) + " - " + u;
}

bool equals_lower(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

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

Value Value::of_rational(int64_t num, int64_t den) {
    Value v;
    v.isRational = true;
    v.ratNum = num;
    v.ratDen = den;
    v.number = rational_value(Rational{num, den});
    return v;
}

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

double parse_number(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string_view rest = text.substr(i);
    if (rest.empty()) return 0;
    if (rest[0] == '&' && rest.size() >= 2) return parse_based(rest);
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) return 0;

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

std::string stored_text(const Value* v) {
    if (v == nullptr) return "0";
    return stored_text(*v);
}

std::string stored_text(const Value& v) {
    if (v.isNumber) {
        if (v.isBoolean) return v.number != 0 && !std::isnan(v.number) ? "true" : "false";
        if (v.isRational) return rational_stored_text(Rational{v.ratNum, v.ratDen});
        if (v.isComplex) return complex_stored_text(v.number, v.imag);
        return number_text(v.number);
    }
    return v.text;
}

Value value_from_stored_text(std::string_view text, bool is_string_name, Reporter* reporter) {
    if (is_string_name) return Value::of_string(std::string(text));
    if (text.empty()) return Value{};
    if (text[0] == 'R') {
        if (auto r = parse_rational_stored_text(text, reporter))
            return Value::of_rational(r->num, r->den);
    } else if (text[0] == 'C') {
        double re = 0, im = 0;
        if (parse_complex_stored_text(text, re, im)) return Value::of_complex(re, im);
    }
    if (equals_lower(text, "true")) return Value::of_boolean(true);
    if (equals_lower(text, "false")) return Value::of_boolean(false);
    return Value::of_number(parse_number(text));
}

std::string display_text(const Value& v) {
    if (v.isNumber) {
        if (v.isBoolean) return v.number != 0 && !std::isnan(v.number) ? "true" : "false";
        if (v.isRational) return rational_display_text(Rational{v.ratNum, v.ratDen});
        if (v.isComplex) return complex_display_text(v.number, v.imag);
        return number_text(v.number);
    }
    return v.text;
}

bool condition_truth(const Value& v) {
    if (v.isNumber) return v.number != 0 && !std::isnan(v.number);
    return !v.text.empty();
}

bool operator_truth(const Value& v) {
    if (v.isNumber) return v.number != 0 && !std::isnan(v.number);
    return v.text.find_first_not_of(' ') != std::string::npos;
}

int32_t saturate_to_int32(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

int64_t saturate_to_int64(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (x <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(x);
}

std::string signed_int_text(int64_t n) {
    std::string text = std::to_string(n);
    if (n >= 0) text.insert(text.begin(), ' ');
    return text;
}

}  // namespace mirvel
