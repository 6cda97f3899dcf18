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
    // This is reached only when the inline whole-number test in number_as_stored fails, for
    // example for 0.1 or for magnitudes of 2^53 and above.
    return number_read_back(x);
}

// The name is trimmed before both the search and the storing, so " x " and "x" share one id. A new
// id is the current cells_.size(), and cells_, names_ and ids_ grow together so the id indexes
// both vectors. The new cell starts out never assigned.
int32_t VariableTable::intern(std::string_view name) {
    std::string key(trim_spaces(name));
    auto it = ids_.find(key);
    if (it != ids_.end()) return it->second;
    auto id = static_cast<int32_t>(cells_.size());
    cells_.emplace_back();
    names_.push_back(key);
    // The key is pushed into names_ before it is moved into the map; in the other order names_
    // would receive a moved-from string.
    ids_.emplace(std::move(key), id);
    return id;
}

// Trims the same way intern does, but never adds a name.
int32_t VariableTable::lookup(std::string_view name) const {
    auto it = ids_.find(std::string(trim_spaces(name)));
    return it == ids_.end() ? -1 : it->second;
}

void VariableTable::assign(int32_t id, const Value& v) {
    VariableCell& c = cells_[static_cast<size_t>(id)];
    if (v.is_plain_number()) {
        // Numbers are rounded to what their stored text reads back as; whole numbers below 2^53
        // pass through unchanged.
        c.set_number(number_as_stored(v.number()));
    } else if (v.is_string()) {
        c.set(v);
    } else if (v.is_boolean()) {
        // Any nonzero number is true, except NaN, which is false.
        c.set(Value::of_boolean(v.number() != 0 && !std::isnan(v.number())));
    } else if (v.is_rational()) {
        // Rational Values are in normal form already; this keeps a stray one so.
        const RationalResult r = normalise(Rational{v.rat_num(), v.rat_den()});
        // The existing Value is reused when normalising leaves it unchanged; otherwise a new one
        // is built from the reduced numerator and denominator.
        if (r.value.num == v.rat_num() && r.value.den == v.rat_den())
            c.set(v);
        else
            c.set(Value::of_rational(r.value.num, r.value.den));
    } else {
        // The remaining case is a complex value, and each part is rounded on its own.
        c.set(Value::of_complex(number_as_stored(v.number()), number_as_stored(v.imag())));
    }
}

void VariableTable::append_text(int32_t id, std::string_view tail) {
    VariableCell& c = cells_[static_cast<size_t>(id)];
    // A number, boolean, rational, complex or never assigned cell is first replaced by its stored
    // text (empty for never assigned), so the append extends that text.
    if (!c.value().is_string() || c.is_empty()) c.set(Value::of_string(stored(id)));
    c.mutable_text().append(tail);
}

const std::string* VariableTable::text_view(int32_t id) const {
    const VariableCell& c = cells_[static_cast<size_t>(id)];
    // The pointer goes to the member empty_, so it stays valid as long as the table does.
    if (c.is_empty()) return &empty_;
    if (c.value().is_string()) return &c.text();
    return nullptr;
}

void VariableTable::assign_text(int32_t id, std::string_view stored) {
    VariableCell& c = cells_[static_cast<size_t>(id)];
    // When the cell already holds a string, its buffer is reused; otherwise a new string Value is
    // built.
    if (c.value().is_string() && !c.is_empty())
        c.mutable_text().assign(stored);
    else
        c.set(Value::of_string(std::string(stored)));
}

Value VariableTable::read_decoded(const VariableCell& c, bool is_string_name) const {
    switch (c.kind()) {
        case VariableCell::Kind::Empty:
            return is_string_name ? Value::of_string({}) : Value{};
        case VariableCell::Kind::Text:
            if (is_string_name) return c.value();
            // A text read by a numeric name is decoded on every read, and any problem is reported
            // through reporter_.
            return value_from_stored_text(c.text(), false, reporter_);
        case VariableCell::Kind::Number:
        case VariableCell::Kind::Boolean:
        case VariableCell::Kind::Rational:
        case VariableCell::Kind::Complex:
            // A string name reading a non-text kind gets that value formatted as its stored text.
            return is_string_name ? Value::of_string(stored_text(c.value())) : c.value();
    }
    // This is reached only if kind() returns something outside the enumerators listed above.
    return Value{};
}

double VariableTable::read_number_decoded(const VariableCell& c) const {
    switch (c.kind()) {
        case VariableCell::Kind::Empty:
            return 0;
        case VariableCell::Kind::Number:
        case VariableCell::Kind::Boolean:
        case VariableCell::Kind::Complex:
        case VariableCell::Kind::Rational:
            // Booleans, rationals and complex values give whatever c.number() holds for their
            // kind.
            return c.number();
        case VariableCell::Kind::Text:
            return value_from_stored_text(c.text(), false, reporter_).number();
    }
    return 0;
}

std::string VariableTable::stored(int32_t id) const {
    const VariableCell& c = cells_[static_cast<size_t>(id)];
    if (c.is_empty()) return {};
    return stored_text(c.value());
}

// An unknown name gives the empty text, the same as a never assigned one, and is not interned.
std::string VariableTable::get(std::string_view name) const {
    int32_t id = lookup(name);
    return id < 0 ? std::string() : stored(id);
}

// Names and ids are kept; only the contents go back to never assigned.
void VariableTable::clear() {
    for (VariableCell& c : cells_) c = VariableCell{};
}

void ScopeSaves::save(const VariableTable& vars, int32_t id) {
    const int32_t folded = folded_id(vars, id);
    // Only the running call's entries, from start_ to height_, are searched, so an enclosing
    // call's save of the same name does not block this one.
    for (int32_t i = start_; i < height_; ++i) {
        if (entries_[static_cast<size_t>(i)].folded == folded) return;
    }
    Entry& e = push(id, folded);
    e.old.set_empty();
    // A variable holding the empty text is saved as never assigned, which is what it gets back at
    // end_call.
    if (vars.has_text(id)) copy_cell(vars.cell(id), e.old);
}

int32_t ScopeSaves::fold(const VariableTable& vars, int32_t id) {
    const auto at = static_cast<size_t>(id);
    // When the id is past the end, folded_ grows to cover every current variable, with -1 for
    // slots not yet folded.
    if (at >= folded_.size()) folded_.resize(static_cast<size_t>(vars.size()), -1);
    const auto next = static_cast<int32_t>(fold_ids_.size());
    // emplace keeps an existing entry, so "Total" and "total" get the same folded id. A new
    // lower-cased name gets next, the map's size before the insert: "A" gets 0, then "a" also gets
    // 0, then "b" gets 1.
    folded_[at] = fold_ids_.emplace(lower_ascii(vars.name_of(id)), next).first->second;
    return folded_[at];
}

}  // namespace mirvel
