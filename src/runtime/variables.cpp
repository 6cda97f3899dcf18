// VariableTable and call-frame save lists.
#include "runtime/variables.h"

#include <cmath>

#include "numeric/rational.h"
#include "runtime/text.h"

namespace mirvel {
namespace {

// What a number reads back as after being stored as 16-digit text.
double round_to_stored(double x) {
    // Integers below 2^53 are printed exactly, so they come back unchanged. The
    // cast test is much cheaper than a library trunc on the hot assignment path.
    if (x > -9007199254740992.0 && x < 9007199254740992.0 &&
        static_cast<double>(static_cast<int64_t>(x)) == x)
        return x;
    if (!std::isfinite(x)) return x;
    return parse_number(number_text(x));
}

}  // namespace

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
        Rational r = normalise(Rational{v.ratNum, v.ratDen}, nullptr);
        c.kind = VariableCell::Kind::Rational;
        c.ratNum = r.num;
        c.ratDen = r.den;
    } else if (v.isComplex) {
        c.kind = VariableCell::Kind::Complex;
        c.number = round_to_stored(v.number);
        c.imag = round_to_stored(v.imag);
    } else {
        c.kind = VariableCell::Kind::Number;
        c.number = round_to_stored(v.number);
    }
}

void VariableTable::assign_text(int32_t id, std::string_view stored) {
    VariableCell& c = cells_[static_cast<size_t>(id)];
    c.kind = VariableCell::Kind::Text;
    c.text.assign(stored);
}

Value VariableTable::read(int32_t id, bool is_string_name) const {
    const VariableCell& c = cells_[static_cast<size_t>(id)];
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
            return is_string_name ? Value::of_string(stored(id))
                                  : Value::of_complex(c.number, c.imag);
    }
    return Value{};
}

double VariableTable::read_number(int32_t id) const {
    const VariableCell& c = cells_[static_cast<size_t>(id)];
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
            return "CPLX:" + number_text(c.number) + "," + number_text(c.imag);
    }
    return {};
}

bool VariableTable::has_text(int32_t id) const {
    const VariableCell& c = cells_[static_cast<size_t>(id)];
    if (c.kind == VariableCell::Kind::Empty) return false;
    if (c.kind == VariableCell::Kind::Text) return !c.text.empty();
    return true;
}

std::string VariableTable::get(std::string_view name) const {
    int32_t id = lookup(name);
    return id < 0 ? std::string() : stored(id);
}

void VariableTable::clear() {
    for (VariableCell& c : cells_) c = VariableCell{};
}

SaveEntry* CallFrames::prepare(VariableTable& vars, int32_t level, std::string_view name,
                               int32_t& id) {
    CallFrame& frame = at(level);
    std::string key = lower_ascii(trim_spaces(name));
    id = vars.intern(name);
    // Names match case-insensitively here although variables do not: the first
    // saved spelling is the one that comes back.
    for (SaveEntry& e : frame.saved)
        if (e.lowerName == key) return nullptr;
    SaveEntry& e = frame.saved.emplace_back();
    e.name = std::string(name);
    e.lowerName = std::move(key);
    e.id = id;
    e.hadText = vars.has_text(id);
    e.old = vars.cell(id);
    return &e;
}

void CallFrames::set_in_scope(VariableTable& vars, int32_t level, std::string_view name,
                              std::string_view text) {
    int32_t id = -1;
    prepare(vars, level, name, id);
    vars.assign_text(id, text);
}

void CallFrames::set_in_scope(VariableTable& vars, int32_t level, std::string_view name,
                              const Value& v) {
    int32_t id = -1;
    prepare(vars, level, name, id);
    vars.assign(id, v);
}

void CallFrames::restore(VariableTable& vars, int32_t level) {
    CallFrame& frame = at(level);
    for (auto it = frame.saved.rbegin(); it != frame.saved.rend(); ++it) {
        if (it->hadText)
            vars.restore_cell(it->id, std::move(it->old));
        else
            vars.restore_cell(it->id, VariableCell{});
    }
    frame.saved.clear();
}

void CallFrames::reset(int32_t level) {
    CallFrame& frame = at(level);
    frame.saved.clear();
    frame.exitRequested = false;
    frame.proc = -1;
}

}  // namespace mirvel
