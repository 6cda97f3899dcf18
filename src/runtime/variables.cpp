// VariableTable and call-frame save lists.
#include "runtime/variables.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "numeric/complex.h"
#include "numeric/double_chars.h"
#include "numeric/number_text.h"
#include "numeric/rational.h"
#include "runtime/text.h"

namespace mirvel {
// Numbers that are not small integers: what their 16-digit text reads back as.
double number_as_stored_slow(double x) {
    return number_read_back(x);
}

int32_t VariableTable::intern(std::string_view name) {
    std::string key(trim_spaces(name));
    auto it = ids_.find(key);
    if (it != ids_.end()) return it->second;
    auto id = static_cast<int32_t>(cells_.size());
    cells_.emplace_back();
    names_.push_back(key);
    ids_.emplace(std::move(key), id);
    return id;
}

int32_t VariableTable::lookup(std::string_view name) const {
    auto it = ids_.find(std::string(trim_spaces(name)));
    return it == ids_.end() ? -1 : it->second;
}

void VariableTable::assign(int32_t id, const Value& v) {
    VariableCell& c = cells_[static_cast<size_t>(id)];
    if (!v.isNumber) {
        c.kind = VariableCell::Kind::Text;
        c.text = v.text;
    } else if (v.isBoolean) {
        c.kind = VariableCell::Kind::Boolean;
        c.number = (v.number != 0 && !std::isnan(v.number)) ? 1.0 : 0.0;
    } else if (v.isRational) {
        // Rational Values are in normal form already; this keeps a stray one so.
        const RationalResult r = normalise(Rational{v.ratNum, v.ratDen});
        c.kind = VariableCell::Kind::Rational;
        c.ratNum = r.value.num;
        c.ratDen = r.value.den;
    } else if (v.isComplex) {
        c.kind = VariableCell::Kind::Complex;
        c.number = number_as_stored(v.number);
        c.imag = number_as_stored(v.imag);
    } else {
        c.kind = VariableCell::Kind::Number;
        c.number = number_as_stored(v.number);
    }
}

void VariableTable::append_text(int32_t id, std::string_view tail) {
    VariableCell& c = cells_[static_cast<size_t>(id)];
    if (c.kind != VariableCell::Kind::Text) {
        c.text = stored(id);
        c.kind = VariableCell::Kind::Text;
    }
    c.text.append(tail);
}

const std::string* VariableTable::text_view(int32_t id) const {
    const VariableCell& c = cells_[static_cast<size_t>(id)];
    if (c.kind == VariableCell::Kind::Text) return &c.text;
    if (c.kind == VariableCell::Kind::Empty) return &empty_;
    return nullptr;
}

void VariableTable::assign_text(int32_t id, std::string_view stored) {
    VariableCell& c = cells_[static_cast<size_t>(id)];
    c.kind = VariableCell::Kind::Text;
    c.text.assign(stored);
}

Value VariableTable::read_decoded(const VariableCell& c, bool is_string_name) const {
    switch (c.kind) {
        case VariableCell::Kind::Empty:
            return is_string_name ? Value::of_string({}) : Value{};
        case VariableCell::Kind::Text:
            return value_from_stored_text(c.text, is_string_name, reporter_);
        case VariableCell::Kind::Number:
            return is_string_name ? Value::of_string(number_text(c.number))
                                  : Value::of_number(c.number);
        case VariableCell::Kind::Boolean:
            return is_string_name ? Value::of_string(c.number != 0 ? "true" : "false")
                                  : Value::of_boolean(c.number != 0);
        case VariableCell::Kind::Rational:
            return is_string_name
                       ? Value::of_string(rational_stored_text(Rational{c.ratNum, c.ratDen}))
                       : Value::of_rational(c.ratNum, c.ratDen);
        case VariableCell::Kind::Complex:
            return is_string_name ? Value::of_string("CPLX:" + number_text(c.number) + "," +
                                                     number_text(c.imag))
                                  : Value::of_complex(c.number, c.imag);
    }
    return Value{};
}

double VariableTable::read_number_decoded(const VariableCell& c) const {
    switch (c.kind) {
        case VariableCell::Kind::Empty:
            return 0;
        case VariableCell::Kind::Number:
        case VariableCell::Kind::Boolean:
        case VariableCell::Kind::Complex:
            return c.number;
        case VariableCell::Kind::Rational:
            return rational_value(Rational{c.ratNum, c.ratDen});
        case VariableCell::Kind::Text:
            return value_from_stored_text(c.text, false, reporter_).number;
    }
    return 0;
}

std::string VariableTable::stored(int32_t id) const {
    const VariableCell& c = cells_[static_cast<size_t>(id)];
    switch (c.kind) {
        case VariableCell::Kind::Empty:
            return {};
        case VariableCell::Kind::Text:
            return c.text;
        case VariableCell::Kind::Number:
            return number_text(c.number);
        case VariableCell::Kind::Boolean:
            return c.number != 0 ? "true" : "false";
        case VariableCell::Kind::Rational:
            return rational_stored_text(Rational{c.ratNum, c.ratDen});
        case VariableCell::Kind::Complex:
            return complex_stored_text({c.number, c.imag});
    }
    return {};
}

std::string VariableTable::get(std::string_view name) const {
    int32_t id = lookup(name);
    return id < 0 ? std::string() : stored(id);
}

void VariableTable::clear() {
    for (VariableCell& c : cells_) c = VariableCell{};
}

void ScopeSaves::save(const VariableTable& vars, int32_t id) {
    const int32_t folded = folded_id(vars, id);
    for (int32_t i = starts_.back(); i < height_; ++i) {
        if (entries_[static_cast<size_t>(i)].folded == folded) return;
    }
    if (static_cast<size_t>(height_) == entries_.size()) entries_.emplace_back();
    Entry& e = entries_[static_cast<size_t>(height_++)];
    e.id = id;
    e.folded = folded;
    e.hadText = vars.has_text(id);
    if (e.hadText) copy_cell(vars.cell(id), e.old);
}

int32_t ScopeSaves::fold(const VariableTable& vars, int32_t id) {
    const auto at = static_cast<size_t>(id);
    if (at >= folded_.size()) folded_.resize(static_cast<size_t>(vars.size()), -1);
    const auto next = static_cast<int32_t>(fold_ids_.size());
    folded_[at] = fold_ids_.emplace(lower_ascii(vars.name_of(id)), next).first->second;
    return folded_[at];
}

}  // namespace mirvel
