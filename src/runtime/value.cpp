// Value text forms: stored and display texts by kind, reading them back, truth.
#include "runtime/value.h"

#include <cmath>
#include <limits>

#include "numeric/complex.h"
#include "numeric/rational.h"
#include "runtime/number_results.h"

namespace mirvel {
namespace {

bool equals_lower(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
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

std::string stored_text(const Value* v) {
    if (v == nullptr) return "0";
    return stored_text(*v);
}

std::string stored_text(const Value& v) {
    if (v.isNumber) {
        if (v.isBoolean) return v.number != 0 && !std::isnan(v.number) ? "true" : "false";
        if (v.isRational) return rational_stored_text(Rational{v.ratNum, v.ratDen});
        if (v.isComplex) return complex_stored_text({v.number, v.imag});
        return number_text(v.number);
    }
    return v.text;
}

Value value_from_stored_text(std::string_view text, bool is_string_name, Reporter* reporter) {
    if (is_string_name) return Value::of_string(std::string(text));
    if (text.empty()) return Value{};
    if (text[0] == 'R') {
        if (auto r = parse_rational_stored_text(text))
            return rational_result_value(reporter, *r, "RAT");
    } else if (text[0] == 'C') {
        if (auto z = parse_complex_stored_text(text)) return Value::of_complex(z->re, z->im);
    }
    if (equals_lower(text, "true")) return Value::of_boolean(true);
    if (equals_lower(text, "false")) return Value::of_boolean(false);
    return Value::of_number(parse_number(text));
}

std::string display_text(const Value& v) {
    if (v.isNumber) {
        if (v.isBoolean) return v.number != 0 && !std::isnan(v.number) ? "true" : "false";
        if (v.isRational) return rational_display_text(Rational{v.ratNum, v.ratDen});
        if (v.isComplex) return complex_display_text({v.number, v.imag});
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
