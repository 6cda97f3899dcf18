// Value: the record every expression result travels in, and its text forms.
//
// A variable's observable content is the stored text of a Value; reading it back
// goes through value_from_stored_text. number_text keeps 16 significant digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "numeric/number_text.h"
#include "runtime/reporter.h"

namespace mirvel {

struct Value {
    // Flags: isNumber is set for every non-string kind. When more than one of
    // the kind flags is set, boolean wins over rational, rational over complex.
    bool isNumber = true;
    bool isBoolean = false;
    bool isComplex = false;
    bool isRational = false;
    int64_t ratNum = 0;
    int64_t ratDen = 1;
    double number = 0.0;
    std::string text;
    double imag = 0.0;

    static Value of_number(double x) {
        Value v;
        v.number = x;
        return v;
    }
    static Value of_string(std::string s) {
        Value v;
        v.isNumber = false;
        v.text = std::move(s);
        return v;
    }
    static Value of_boolean(bool b) {
        Value v;
        v.isBoolean = true;
        v.number = b ? 1.0 : 0.0;
        return v;
    }
    static Value of_complex(double re, double im) {
        Value v;
        v.isComplex = true;
        v.number = re;
        v.imag = im;
        return v;
    }
    // The pair must already be in normal form; number is refreshed here.
    static Value of_rational(int64_t num, int64_t den);

    bool is_string() const { return !isNumber; }
    bool is_boolean() const { return isNumber && isBoolean; }
    bool is_rational() const { return isNumber && !isBoolean && isRational; }
    bool is_complex() const { return isNumber && !isBoolean && !isRational && isComplex; }
    bool is_plain_number() const { return isNumber && !isBoolean && !isRational && !isComplex; }
};

// Text kept in a variable or dictionary ("true", "RAT:n/d", "CPLX:re,im", ...).
std::string stored_text(const Value& v);
std::string stored_text(const Value* v);  // a missing value gives "0"
// A stored rational with a zero denominator, or one too large for 64 bits,
// reports through `reporter` (may be null).
Value value_from_stored_text(std::string_view text, bool is_string_name,
                             Reporter* reporter = nullptr);
// Text PRINT writes for a value.
std::string display_text(const Value& v);

bool condition_truth(const Value& v);
bool operator_truth(const Value& v);

// Saturating conversions: NaN gives 0, out-of-range values clamp.
int32_t saturate_to_int32(double x);
int64_t saturate_to_int64(double x);

// The console's signed integer form: one leading space unless negative (" 5", "-5").
std::string signed_int_text(int64_t n);

}  // namespace mirvel
