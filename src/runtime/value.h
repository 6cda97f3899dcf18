// Value: the record every expression result travels in, and its text forms.
//
// A variable's observable content is the stored text of a Value; reading it back
// goes through value_from_stored_text. number_text keeps 16 significant digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "numeric/double_bits.h"
#include "numeric/number_text.h"
#include "runtime/reporter.h"

namespace mirvel {

class VariableCell;

namespace value_detail {

// A box's header: how many Values share it. A run's Values are used by one
// thread at a time (the parser's, then the interpreter's while the first waits),
// so the count is a plain integer.
struct BoxHeader {
    uint32_t refs = 1;
};
struct StringBox : BoxHeader {
    explicit StringBox(std::string&& s) : text(std::move(s)) {}
    explicit StringBox(std::string_view s) : text(s) {}
    std::string text;
};
struct RationalBox : BoxHeader {
    int64_t num = 0;
    int64_t den = 1;
};

// Boxes come from a small per-thread cache of fixed-size blocks, so rational
// arithmetic and short strings do not call the allocator per value.
void* allocate_box();
void free_box(void* block);
// The last Value sharing a box is gone.
void destroy_box(uint64_t ext);

}  // namespace value_detail

// Value: 16 bytes, a double and an extension word `ext_`:
//   0                      a plain number in `num_`
//   1                      a boolean, `num_` is 1 or 0
//   2                      (variable cells only) never assigned
//   3                      the empty string (no box)
//   a box pointer          top 16 bits zero (user-space pointers on x86-64,
//                          any pointer on wasm32), 8-aligned: a string (bit 2 clear)
//                          or a rational (bit 2 set, `num_` is its quotient);
//                          boxes are shared by copies and never changed while
//                          shared
//   anything else          a complex value: `num_` is the real part, `ext_` the
//                          imaginary part's bits XOR kComplexMark (its top 16
//                          bits are then never zero: the NaN patterns that would
//                          give zero are folded into one NaN of the same sign)
// A string's `num_` is 0, so number() reads the same field for every kind.
class Value {
public:
    Value() = default;
    Value(const Value& other) : num_(other.num_), ext_(other.ext_) {
        if (is_box(ext_)) ++header()->refs;
    }
    Value(Value&& other) noexcept : num_(other.num_), ext_(other.ext_) { other.ext_ = 0; }
    Value& operator=(const Value& other) {
        if (is_box(other.ext_)) ++other.header()->refs;
        const uint64_t old = ext_;
        num_ = other.num_;
        ext_ = other.ext_;
        release(old);
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        if (this != &other) {
            const uint64_t old = ext_;
            num_ = other.num_;
            ext_ = other.ext_;
            other.ext_ = 0;
            release(old);
        }
        return *this;
    }
    ~Value() { release(ext_); }

    static Value of_number(double x) { return Value(x, kNumberExt); }
    static Value of_string(std::string s);
    // The same from characters, copied straight into the box.
    static Value of_chars(std::string_view s);
    static Value of_boolean(bool b) { return Value(b ? 1.0 : 0.0, kBooleanExt); }
    static Value of_complex(double re, double im) { return Value(re, complex_ext(im)); }
    // The pair must already be in normal form; number is refreshed here.
    static Value of_rational(int64_t num, int64_t den);

    bool is_string() const { return ext_ == kEmptyStringExt || is_string_box(ext_); }
    bool is_number() const { return !is_string(); }  // every kind but text
    bool is_boolean() const { return ext_ == kBooleanExt; }
    bool is_rational() const { return is_box(ext_) && (ext_ & kRationalBit) != 0; }
    bool is_complex() const { return (ext_ >> 48) != 0; }
    bool is_plain_number() const { return ext_ == kNumberExt; }

    // The real value: a boolean's 1 or 0, a rational's quotient, a complex
    // value's real part, 0 for a string.
    double number() const { return num_; }
    double imag() const {
        if (!is_complex()) return 0.0;
        return double_of_bits(ext_ ^ kComplexMark);
    }
    int64_t rat_num() const { return is_rational() ? rational_box()->num : 0; }
    int64_t rat_den() const { return is_rational() ? rational_box()->den : 1; }

    // A string's text; the empty text for every other kind.
    const std::string& text() const { return is_string_box(ext_) ? string_box()->text : no_text(); }
    // A string whose box no other Value shares: changing it costs no copy.
    bool owns_text() const { return is_string_box(ext_) && header()->refs == 1; }
    // A string's text to change in place (the box is unshared first).
    std::string& mutable_text();
    // A string's text, taken over when no other Value shares it (this Value
    // is then an empty string); the empty text for every other kind.
    std::string take_text();

private:
    friend class VariableCell;

    static constexpr uint64_t kNumberExt = 0;
    static constexpr uint64_t kBooleanExt = 1;
    static constexpr uint64_t kEmptyExt = 2;  // a variable cell never assigned
    static constexpr uint64_t kEmptyStringExt = 3;
    static constexpr uint64_t kFirstBox = 8;     // box pointers are 8-aligned
    static constexpr uint64_t kRationalBit = 4;  // set in a rational box's pointer
    static constexpr uint64_t kComplexMark = 0xFFFF000000000000ULL;
    static constexpr uint64_t kFoldedNaN = 0xFFF8000000000000ULL;  // a negative quiet NaN
    static_assert(sizeof(uintptr_t) <= sizeof(uint64_t), "a box pointer fits the extension word");

    Value(double num, uint64_t ext) : num_(num), ext_(ext) {}

    static bool is_box(uint64_t ext) { return ext - kFirstBox < (uint64_t{1} << 48) - kFirstBox; }
    static bool is_string_box(uint64_t ext) { return is_box(ext) && (ext & kRationalBit) == 0; }
    static void release(uint64_t ext) {
        if (is_box(ext) && --box_header(ext)->refs == 0) value_detail::destroy_box(ext);
    }
    static value_detail::BoxHeader* box_header(uint64_t ext) {
        return reinterpret_cast<value_detail::BoxHeader*>(
            static_cast<uintptr_t>(ext & ~kRationalBit));
    }
    static uint64_t complex_ext(double im) {
        uint64_t bits = bits_of_double(im);
        if ((bits >> 48) == 0xFFFF) bits = kFoldedNaN;
        return bits ^ kComplexMark;
    }
    value_detail::BoxHeader* header() const { return box_header(ext_); }
    value_detail::StringBox* string_box() const {
        return static_cast<value_detail::StringBox*>(header());
    }
    value_detail::RationalBox* rational_box() const {
        return static_cast<value_detail::RationalBox*>(header());
    }
    static const std::string& no_text();
    static Value boxed_string(std::string&& s);  // a box even for the empty text

    double num_ = 0.0;
    uint64_t ext_ = kNumberExt;
};

static_assert(sizeof(Value) <= 16, "a Value is a double and one extension word");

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
