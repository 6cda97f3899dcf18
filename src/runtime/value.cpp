// Value text forms: stored and display texts by kind, reading them back, truth.
#include "runtime/value.h"

#include <cmath>
#include <limits>
#include <new>

#include "numeric/complex.h"
#include "numeric/rational.h"
#include "runtime/number_results.h"

namespace mirvel {
namespace {

// Compares text, folded to ASCII lower case, with lower, which must already be lower case.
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

namespace value_detail {
namespace {

// Every box fits one block; blocks are 8-aligned so a box pointer keeps its low
// three bits free for the kind.
constexpr size_t kBlockBytes = sizeof(StringBox) > sizeof(RationalBox) ? sizeof(StringBox)
                                                                       : sizeof(RationalBox);
// Freed blocks kept for reuse per thread; beyond this they go back to the heap.
constexpr uint32_t kMaxCachedBlocks = 4096;

// A free block's first bytes hold the cache link; while the block is in use, the same bytes hold a
// box.
struct alignas(8) Block {
    union {
        Block* next;
        unsigned char bytes[kBlockBytes];
    };
};

// Freed blocks of this thread. Values never leave the thread that made them,
// and the blocks go back to the heap when the thread ends.
struct BlockCache {
    Block* head = nullptr;
    uint32_t count = 0;
    ~BlockCache() {
        while (head != nullptr) {
            Block* next = head->next;
            delete head;
            head = next;
        }
    }
};
thread_local BlockCache cache;

}  // namespace

void* allocate_box() {
    BlockCache& c = cache;
    // An empty cache falls back to the heap; the block is raw memory for the caller to construct a
    // box in.
    if (c.head == nullptr) return new Block;
    Block* b = c.head;
    c.head = b->next;
    --c.count;
    return b;
}

void free_box(void* block) {
    BlockCache& c = cache;
    auto* b = static_cast<Block*>(block);
    // Past kMaxCachedBlocks a freed block goes straight back to the heap, so the cache never grows
    // beyond that count.
    if (c.count >= kMaxCachedBlocks) {
        delete b;
        return;
    }
    b->next = c.head;
    c.head = b;
    ++c.count;
}

void destroy_box(uint64_t ext) {
    // Clearing bit 2 turns a rational's tagged pointer back into the box address.
    auto* h = reinterpret_cast<BoxHeader*>(static_cast<uintptr_t>(ext & ~uint64_t{4}));
    // Only a string box has a destructor to run; a rational box holds two integers.
    if ((ext & 4) == 0) static_cast<StringBox*>(h)->~StringBox();
    free_box(h);
}

}  // namespace value_detail

Value Value::of_string(std::string s) {
    if (s.empty()) return Value(0.0, kEmptyStringExt);
    return boxed_string(std::move(s));
}

Value Value::of_chars(std::string_view s) {
    if (s.empty()) return Value(0.0, kEmptyStringExt);
    auto* box = new (value_detail::allocate_box()) value_detail::StringBox(s);
    return Value(0.0, reinterpret_cast<uintptr_t>(box));
}

Value Value::boxed_string(std::string&& s) {
    auto* box = new (value_detail::allocate_box()) value_detail::StringBox(std::move(s));
    return Value(0.0, reinterpret_cast<uintptr_t>(box));
}

Value Value::of_rational(int64_t num, int64_t den) {
    auto* box = new (value_detail::allocate_box()) value_detail::RationalBox;
    box->num = num;
    box->den = den;
    // num_ keeps the quotient, e.g. 3/4 gives 0.75, so number() needs no box read.
    return Value(rational_value(Rational{num, den}),
                 reinterpret_cast<uintptr_t>(box) | kRationalBit);
}

std::string& Value::mutable_text() {
    // A non-string, or the empty string, first becomes a boxed empty text and loses its old value,
    // since the returned reference needs a real std::string.
    if (!is_string_box(ext_)) {
        *this = boxed_string(std::string());
        return string_box()->text;
    }
    value_detail::StringBox* box = string_box();
    if (box->refs == 1) return box->text;
    // Shared box: the text is copied into a new box, and the assignment drops this Value's share
    // of the old one.
    auto* copy =
        new (value_detail::allocate_box()) value_detail::StringBox(std::string_view(box->text));
    *this = Value(0.0, reinterpret_cast<uintptr_t>(copy));
    return string_box()->text;
}

std::string Value::take_text() {
    if (!is_string_box(ext_)) return {};
    value_detail::StringBox* box = string_box();
    // Sole owner: the text is moved out of the box; when the box is shared it is copied, so the
    // other Values keep theirs.
    if (box->refs == 1) return std::move(box->text);
    return box->text;
}

const std::string& Value::no_text() {
    static const std::string empty;
    return empty;
}

std::string stored_text(const Value* v) {
    if (v == nullptr) return "0";
    return stored_text(*v);
}

std::string stored_text(const Value& v) {
    if (v.is_plain_number()) return number_text(v.number());
    if (v.is_string()) return v.text();
    if (v.is_boolean()) return v.number() != 0 && !std::isnan(v.number()) ? "true" : "false";
    if (v.is_rational()) return rational_stored_text(Rational{v.rat_num(), v.rat_den()});
    return complex_stored_text({v.number(), v.imag()});
}

Value value_from_stored_text(std::string_view text, bool is_string_name, Reporter* reporter) {
    // A string variable's text is taken as it stands, even "true" or "RAT:n/d".
    if (is_string_name) return Value::of_string(std::string(text));
    // Empty text gives the default Value, the plain number 0.
    if (text.empty()) return Value{};
    if (text[0] == 'R') {
        // A text that starts with R or C but does not parse falls through to the checks below.
        if (auto r = parse_rational_stored_text(text))
            return rational_result_value(reporter, *r, "RAT");
    } else if (text[0] == 'C') {
        if (auto z = parse_complex_stored_text(text)) return Value::of_complex(z->re, z->im);
    }
    // Case-insensitive: "TRUE" and "False" read back as booleans.
    if (equals_lower(text, "true")) return Value::of_boolean(true);
    if (equals_lower(text, "false")) return Value::of_boolean(false);
    return Value::of_number(parse_number(text));
}

std::string display_text(const Value& v) {
    if (v.is_plain_number()) return number_text(v.number());
    if (v.is_string()) return v.text();
    if (v.is_boolean()) return v.number() != 0 && !std::isnan(v.number()) ? "true" : "false";
    if (v.is_rational()) return rational_display_text(Rational{v.rat_num(), v.rat_den()});
    return complex_display_text({v.number(), v.imag()});
}

bool condition_truth(const Value& v) {
    if (v.is_number()) return v.number() != 0 && !std::isnan(v.number());
    return !v.text().empty();
}

bool operator_truth(const Value& v) {
    if (v.is_number()) return v.number() != 0 && !std::isnan(v.number());
    // Unlike condition_truth, a string of only spaces is false here: " " is true as a condition
    // but false to an operator.
    return v.text().find_first_not_of(' ') != std::string::npos;
}

int32_t saturate_to_int32(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    // In range, the cast truncates toward zero: -2.7 gives -2.
    return static_cast<int32_t>(x);
}

int64_t saturate_to_int64(double x) {
    if (std::isnan(x)) return 0;
    // The constant rounds to 2^63 as a double, so exactly the values that cannot fit clamp to the
    // maximum.
    if (x >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (x <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(x);
}

std::string signed_int_text(int64_t n) {
    std::string text = std::to_string(n);
    // Non-negative numbers get a leading space: 0 gives " 0", and -5 stays "-5".
    if (n >= 0) text.insert(text.begin(), ' ');
    return text;
}

}  // namespace mirvel
