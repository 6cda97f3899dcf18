// The PRINT USING formatter: reading the fields of a format and filling them.
#include "exec/print_using.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace mirvel {
namespace {

// An exponent field is "E", its sign and one to three digits.
constexpr int kMinCarets = 3;
constexpr int kMaxCarets = 5;
// Significant digits a number keeps anywhere in the system (its stored text).
constexpr int kSignificantDigits = 16;
// Digits between thousands separators.
constexpr size_t kGroupSize = 3;

// ---- number fields ----

enum class SignPlace { None, LeadPlus, LeadMinus, TrailPlus, TrailMinus };

struct NumberField {
    size_t length = 0;  // characters of the format the field takes
    bool ampersand = false;
    SignPlace sign = SignPlace::None;
    bool asterisks = false;
    bool dollar = false;
    bool comma = false;
    bool point = false;
    int int_positions = 0;  // left of the point, counting the sign, "$" and "*"
    int frac_digits = 0;
    int exponent_chars = 0;  // 0, or kMinCarets to kMaxCarets

    bool leading_sign() const {
        return sign == SignPlace::LeadPlus || sign == SignPlace::LeadMinus;
    }
    bool trailing_sign() const {
        return sign == SignPlace::TrailPlus || sign == SignPlace::TrailMinus;
    }
};

char at(std::string_view f, size_t i) {
    return i < f.size() ? f[i] : '\0';
}

bool starts_with(std::string_view f, size_t i, std::string_view what) {
    return i <= f.size() && f.substr(i).starts_with(what);
}

// The digits of a field can start here: "#", ".#", "**" or "$$".
bool number_body_at(std::string_view f, size_t i) {
    return at(f, i) == '#' || (at(f, i) == '.' && at(f, i + 1) == '#') || starts_with(f, i, "**") ||
           starts_with(f, i, "$$");
}

std::optional<NumberField> number_field_at(std::string_view f, size_t start) {
    NumberField field;
    if (at(f, start) == '&') {
        field.ampersand = true;
        field.length = 1;
        return field;
    }
    size_t i = start;
    const char first = at(f, i);
    if ((first == '+' || first == '-') && number_body_at(f, i + 1)) {
        field.sign = first == '+' ? SignPlace::LeadPlus : SignPlace::LeadMinus;
        field.int_positions = 1;
        ++i;
    } else if (!number_body_at(f, i)) {
        return std::nullopt;
    }
    if (starts_with(f, i, "**")) {
        field.asterisks = true;
        field.int_positions += 2;
        i += 2;
        if (at(f, i) == '$') {
            field.dollar = true;
            field.int_positions += 1;
            ++i;
        }
    } else if (starts_with(f, i, "$$")) {
        field.dollar = true;
        field.int_positions += 2;
        i += 2;
    }
    for (;;) {
        if (at(f, i) == '#') {
            ++field.int_positions;
            ++i;
        } else if (at(f, i) == ',') {
            // A run of commas belongs to the field only when digits or the point
            // follow it, so "###, ###" keeps its comma as text. The run is taken
            // whole: looking past it once per comma would be quadratic.
            size_t end = i;
            while (at(f, end) == ',') ++end;
            if (at(f, end) != '#' && at(f, end) != '.') break;
            field.comma = true;
            field.int_positions += static_cast<int>(end - i);
            i = end;
        } else {
            break;
        }
    }
    if (at(f, i) == '.') {
        field.point = true;
        ++i;
        while (at(f, i) == '#') {
            ++field.frac_digits;
            ++i;
        }
    }
    size_t carets = 0;
    while (at(f, i + carets) == '^') ++carets;
    if (carets >= static_cast<size_t>(kMinCarets)) {
        field.exponent_chars = std::min(static_cast<int>(carets), kMaxCarets);
        i += static_cast<size_t>(field.exponent_chars);
    }
    if (!field.leading_sign() && (at(f, i) == '+' || at(f, i) == '-')) {
        field.sign = at(f, i) == '+' ? SignPlace::TrailPlus : SignPlace::TrailMinus;
        ++i;
    }
    field.length = i - start;
    return field;
}

// A positive finite number as decimal digits: value = 0.digits * 10^point.
struct Decimal {
    std::string digits;
    int point = 0;
};

Decimal decimal_of(double magnitude) {
    Decimal d;
    if (magnitude == 0.0) {
        d.digits = "0";
        d.point = 1;
        return d;
    }
    // "d.ddddddddddddddde+XX": the 16 significant digits and the exponent.
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", kSignificantDigits - 1, magnitude);
    const std::string_view view(text);
    const size_t e = view.find('e');
    d.digits.push_back(text[0]);
    d.digits.append(view.substr(2, e - 2));
    d.point = std::atoi(text + e + 1) + 1;
    return d;
}

// Keeps the first `keep` digits (padding with zeros), rounding half away from
// zero; a carry out of the first digit adds a "1" in front and moves the point.
void round_to(Decimal& d, int keep) {
    bool round_up = false;
    std::string kept;
    if (keep <= 0) {
        round_up = keep == 0 && d.digits[0] >= '5';
    } else {
        const auto count = static_cast<size_t>(keep);
        kept = d.digits.substr(0, std::min(count, d.digits.size()));
        kept.resize(count, '0');
        round_up = count < d.digits.size() && d.digits[count] >= '5';
    }
    if (round_up) {
        size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i > 0) {
            ++kept[i - 1];
        } else {
            kept.insert(kept.begin(), '1');
            ++d.point;
        }
    }
    d.digits = std::move(kept);
}

bool all_zero(std::string_view digits) {
    return digits.find_first_not_of('0') == std::string_view::npos;
}

std::string group_thousands(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % kGroupSize == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string trailing_sign_text(const NumberField& field, bool negative) {
    switch (field.sign) {
        case SignPlace::TrailPlus:
            return negative ? "-" : "+";
        case SignPlace::TrailMinus:
            return negative ? "-" : " ";
        case SignPlace::None:
        case SignPlace::LeadPlus:
        case SignPlace::LeadMinus:
            return {};
    }
    return {};
}

std::string leading_sign_text(const NumberField& field, bool negative) {
    switch (field.sign) {
        case SignPlace::LeadPlus:
            return negative ? "-" : "+";
        case SignPlace::None:
        case SignPlace::LeadMinus:
            return negative ? "-" : "";
        case SignPlace::TrailPlus:
        case SignPlace::TrailMinus:
            return {};
    }
    return {};
}

// The part left of the point, right-justified in its positions; "%" in front
// when it does not fit.
std::string justify_left_part(const NumberField& field, const std::string& left) {
    const auto width = static_cast<size_t>(field.int_positions);
    if (left.size() > width) return "%" + left;
    return std::string(width - left.size(), field.asterisks ? '*' : ' ') + left;
}

std::string render_fixed(const NumberField& field, double x) {
    Decimal d = decimal_of(std::fabs(x));
    round_to(d, d.point + field.frac_digits);
    // The digits cover the places from 10^(point-1) down to 10^-frac_digits.
    const int high = std::max(d.point, 1) - 1;
    std::string int_digits;
    std::string frac_digits;
    for (int place = high; place >= -field.frac_digits; --place) {
        const int index = d.point - 1 - place;
        const char digit = index >= 0 && static_cast<size_t>(index) < d.digits.size()
                               ? d.digits[static_cast<size_t>(index)]
                               : '0';
        (place >= 0 ? int_digits : frac_digits).push_back(digit);
    }
    const bool negative = x < 0 && !(all_zero(int_digits) && all_zero(frac_digits));
    const std::string sign = leading_sign_text(field, negative);
    const std::string dollar = field.dollar ? "$" : "";
    const std::string int_text = field.comma ? group_thousands(int_digits) : int_digits;
    std::string left = sign + dollar + int_text;
    // A lone leading zero gives way when the field has no room for it (".##").
    if (left.size() > static_cast<size_t>(field.int_positions) && all_zero(int_digits)) {
        left = sign + dollar;
    }
    std::string out = justify_left_part(field, left);
    if (field.point) out += "." + frac_digits;
    return out + trailing_sign_text(field, negative);
}

std::string render_exponent(const NumberField& field, double x) {
    // Without a sign character one position is kept for the sign.
    const bool sign_reserved = field.sign == SignPlace::None || field.leading_sign();
    int before = field.int_positions - (sign_reserved ? 1 : 0) - (field.dollar ? 1 : 0);
    before = std::max(before, 0);
    if (before + field.frac_digits == 0) before = 1;
    const int significant = before + field.frac_digits;

    Decimal d = decimal_of(std::fabs(x));
    int exponent = 0;
    if (x == 0.0) {
        d.digits.assign(static_cast<size_t>(significant), '0');
    } else {
        round_to(d, significant);
        // A carry (9.99 to 10.0) adds a digit in front; the last one is a zero.
        d.digits.resize(static_cast<size_t>(significant));
        exponent = d.point - before;
    }
    const bool negative = x < 0;
    const auto split = static_cast<size_t>(before);
    std::string left =
        leading_sign_text(field, negative) + (field.dollar ? "$" : "") + d.digits.substr(0, split);
    std::string out = justify_left_part(field, left);
    if (field.point) out += "." + d.digits.substr(split);

    const auto exponent_digits = static_cast<size_t>(field.exponent_chars - 2);
    std::string digits = std::to_string(std::abs(exponent));
    if (digits.size() < exponent_digits) digits.insert(0, exponent_digits - digits.size(), '0');
    out += std::string("E") + (exponent < 0 ? "-" : "+") + digits;
    if (digits.size() > exponent_digits && out.front() != '%') out.insert(0, "%");
    return out + trailing_sign_text(field, negative);
}

int field_width(const NumberField& field) {
    return field.int_positions + (field.point ? 1 : 0) + field.frac_digits + field.exponent_chars +
           (field.trailing_sign() ? 1 : 0);
}

std::string render_number(const NumberField& field, double x) {
    if (field.ampersand) return number_text(x);
    if (!std::isfinite(x)) {
        // "inf" and "nan" have no digits to place: right-justified, or after "%".
        const std::string text = number_text(x);
        const auto width = static_cast<size_t>(field_width(field));
        if (text.size() > width) return "%" + text;
        return std::string(width - text.size(), ' ') + text;
    }
    if (field.exponent_chars > 0) return render_exponent(field, x);
    return render_fixed(field, x);
}

// ---- string fields ----

struct StringField {
    enum class Kind { First, Whole, Fixed };
    Kind kind = Kind::Whole;
    size_t length = 0;  // characters of the format
    size_t width = 0;   // Fixed: characters written
};

std::optional<StringField> string_field_at(std::string_view f, size_t i) {
    switch (at(f, i)) {
        case '!':
            return StringField{StringField::Kind::First, 1, 1};
        case '&':
            return StringField{StringField::Kind::Whole, 1, 0};
        case '\\': {
            size_t j = i + 1;
            while (at(f, j) == ' ') ++j;
            if (at(f, j) != '\\') return std::nullopt;
            const size_t length = j - i + 1;
            return StringField{StringField::Kind::Fixed, length, length};
        }
        default:
            return std::nullopt;
    }
}

// Bytes of the first `count` UTF-8 characters of `text`, and how many there were.
std::pair<size_t, size_t> utf8_prefix(std::string_view text, size_t count) {
    size_t bytes = 0;
    size_t chars = 0;
    while (bytes < text.size() && chars < count) {
        const auto lead = static_cast<unsigned char>(text[bytes]);
        size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
        ++bytes;
        // Only continuation bytes extend a character; a broken sequence stops early.
        while (--length > 0 && bytes < text.size() &&
               (static_cast<unsigned char>(text[bytes]) & 0xc0) == 0x80) {
            ++bytes;
        }
        ++chars;
    }
    return {bytes, chars};
}

std::string render_string(const StringField& field, std::string_view text) {
    switch (field.kind) {
        case StringField::Kind::First: {
            if (text.empty()) return " ";
            return std::string(text.substr(0, utf8_prefix(text, 1).first));
        }
        case StringField::Kind::Whole:
            return std::string(text);
        case StringField::Kind::Fixed: {
            const auto [bytes, chars] = utf8_prefix(text, field.width);
            std::string out(text.substr(0, bytes));
            out.append(field.width - chars, ' ');
            return out;
        }
    }
    return {};
}

}  // namespace

// One field of a format: where it is, and which kinds of value it takes.
struct UsingField {
    size_t start = 0;
    size_t length = 0;
    bool takes_number = false;
    bool takes_string = false;
    NumberField number;
    StringField string;
};

namespace {

// Where the field a value takes at `i` is, if one starts there: "&" takes both
// kinds, "!" and backslash fields strings, the rest of the field characters
// numbers. No two kinds share a character, so one reading serves both.
std::optional<UsingField> field_at(std::string_view f, size_t i) {
    UsingField field;
    field.start = i;
    const char c = f[i];
    if (c == '&') {
        field.length = 1;
        field.takes_number = field.takes_string = true;
        field.number.ampersand = true;
        field.number.length = 1;
        field.string = StringField{StringField::Kind::Whole, 1, 0};
        return field;
    }
    if (c == '!' || c == '\\') {
        const auto string_field = string_field_at(f, i);
        if (!string_field) return std::nullopt;
        field.length = string_field->length;
        field.takes_string = true;
        field.string = *string_field;
        return field;
    }
    const auto number_field = number_field_at(f, i);
    if (!number_field) return std::nullopt;
    field.length = number_field->length;
    field.takes_number = true;
    field.number = *number_field;
    return field;
}

void render_field(const UsingField& field, const Value& v, std::string& out) {
    out += v.is_number() ? render_number(field.number, v.number())
                         : render_string(field.string, v.text());
}

void own_text(const Value& v, std::string& out) {
    out += v.is_number() ? number_text(v.number()) : v.text();
}

}  // namespace

UsingFormatter::UsingFormatter(std::string_view format) : format_(format) {
    const std::string_view f = format_;
    size_t i = 0;
    while (i < f.size()) {
        if (auto field = field_at(f, i)) {
            i += field->length;
            fields_.push_back(*std::move(field));
        } else {
            ++i;
        }
    }
    const size_t count = fields_.size();
    next_number_field_.assign(count + 1, count);
    next_string_field_.assign(count + 1, count);
    for (size_t k = count; k-- > 0;) {
        next_number_field_[k] = fields_[k].takes_number ? k : next_number_field_[k + 1];
        next_string_field_[k] = fields_[k].takes_string ? k : next_string_field_[k + 1];
    }
}

UsingFormatter::~UsingFormatter() = default;
UsingFormatter::UsingFormatter(UsingFormatter&&) noexcept = default;
UsingFormatter& UsingFormatter::operator=(UsingFormatter&&) noexcept = default;

void UsingFormatter::next(const Value& v, std::string& out) {
    const std::vector<size_t>& next_of_kind =
        v.is_number() ? next_number_field_ : next_string_field_;
    const size_t count = fields_.size();
    // The fields are used up: the format starts again.
    if (cursor_ == format_.size()) {
        cursor_ = 0;
        next_field_ = 0;
    }
    if (next_of_kind[0] == count) {
        // No field for this kind anywhere: the rest of the format, then the value.
        out.append(format_, cursor_);
        own_text(v, out);
        cursor_ = format_.size();
        next_field_ = count;
        return;
    }
    size_t k = next_of_kind[next_field_];
    if (k == count) {
        // Only fields of the other kind are left: they are text for this value.
        out.append(format_, cursor_);
        cursor_ = 0;
        k = next_of_kind[0];
    }
    const UsingField& field = fields_[k];
    out.append(format_, cursor_, field.start - cursor_);
    render_field(field, v, out);
    cursor_ = field.start + field.length;
    next_field_ = k + 1;
    // The literal text after the field goes with this value.
    const size_t stop = next_field_ < count ? fields_[next_field_].start : format_.size();
    out.append(format_, cursor_, stop - cursor_);
    cursor_ = stop;
}

std::string UsingFormatter::next(const Value& v) {
    std::string out;
    next(v, out);
    return out;
}

std::string format_using(std::string_view format, const Value& v) {
    return UsingFormatter(format).next(v);
}

std::string format_using_number(std::string_view format, double x) {
    return format_using(format, Value::of_number(x));
}

std::string format_using_string(std::string_view format, std::string_view text) {
    return format_using(format, Value::of_string(std::string(text)));
}

}  // namespace mirvel
