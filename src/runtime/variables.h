// VariableTable: scalar variables by interned id, and the per-call save lists.
//
// Names are interned once (at parse time where possible); a cell keeps the value
// decoded, but every read gives exactly what reading its stored text back would.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/reporter.h"
#include "runtime/value.h"

namespace mirvel {

double number_as_stored_slow(double x);

// What a number reads back as after being stored as 16-digit text. Integers
// below 2^53 are printed exactly, so they come back unchanged; the cast test is
// much cheaper than a library trunc on the hot assignment path.
[[gnu::always_inline]] inline double number_as_stored(double x) {
    if (x > -9007199254740992.0 && x < 9007199254740992.0 &&
        static_cast<double>(static_cast<int64_t>(x)) == x)
        return x;
    return number_as_stored_slow(x);
}

// A variable's content, decoded. Reads give exactly what reading the stored text
// back would: numbers are kept at 16 significant digits, booleans, rationals and
// complex values keep their kind, and any other text stays text. A cell is a
// Value with one more state, never assigned.
class VariableCell {
public:
    enum class Kind : uint8_t { Empty, Text, Number, Boolean, Rational, Complex };

    Kind kind() const {
        if (v_.is_plain_number()) return Kind::Number;
        if (v_.ext_ == Value::kEmptyExt) return Kind::Empty;
        if (v_.is_string()) return Kind::Text;
        if (v_.is_boolean()) return Kind::Boolean;
        if (v_.is_rational()) return Kind::Rational;
        return Kind::Complex;
    }
    bool is_empty() const { return v_.ext_ == Value::kEmptyExt; }
    bool is_plain_number() const { return v_.ext_ == Value::kNumberExt; }
    // What arithmetic reads: a plain number, a boolean (1 or 0) or a never
    // assigned cell (0). False for a text, rational or complex value.
    bool arithmetic_number(double& out) const {
        static_assert(Value::kNumberExt < Value::kEmptyExt &&
                      Value::kBooleanExt < Value::kEmptyExt);
        out = v_.num_;
        return v_.ext_ <= Value::kEmptyExt;
    }
    // The value held; a never assigned cell holds a plain 0 with no kind of its own.
    const Value& value() const { return v_; }
    double number() const { return v_.number(); }
    const std::string& text() const { return v_.text(); }

    void set(const Value& v) { v_ = v; }
    void set(Value&& v) { v_ = std::move(v); }
    void set_empty() { v_ = Value(0.0, Value::kEmptyExt); }
    // A plain number; a cell that holds no box is simply overwritten.
    [[gnu::always_inline]] void set_number(double x) {
        if (v_.ext_ < Value::kFirstBox) [[likely]] {
            v_.num_ = x;
            v_.ext_ = Value::kNumberExt;
        } else {
            replace_box_by_number(x);
        }
    }
    std::string& mutable_text() { return v_.mutable_text(); }
    // A counting loop going round: a plain number plus `step`, when the sum
    // is a whole number below 2^53 (which is stored as it is) and not past
    // `limit`, becomes the content. False, changing nothing, otherwise.
    bool count_round(double step, double limit) {
        if (v_.ext_ != Value::kNumberExt) return false;
        const double x = v_.num_ + step;
        if (!(std::fabs(x) < 9007199254740992.0) ||
            static_cast<double>(static_cast<int64_t>(x)) != x || (step > 0 ? x > limit : x < limit))
            return false;
        v_.num_ = x;
        return true;
    }

    // What a call saves: this cell takes over `from`'s content (no copy, no
    // count change), as never assigned when that content has no text; `from`
    // is left holding a plain 0. This cell must hold no box.
    void take_saved(VariableCell& from) {
        v_.num_ = from.v_.num_;
        v_.ext_ = from.v_.ext_;
        from.v_.ext_ = Value::kNumberExt;
        // Numbers, booleans and never assigned cells, the usual content, are
        // kept as they are.
        if (v_.ext_ > Value::kEmptyExt) [[unlikely]]
            empty_without_text();
    }
    // The end of a call: this cell gets `from`'s content back, moved; `from`
    // is left holding no box.
    void take_restored(VariableCell& from) {
        const uint64_t old = v_.ext_;
        v_.num_ = from.v_.num_;
        v_.ext_ = from.v_.ext_;
        from.v_.ext_ = Value::kNumberExt;
        Value::release(old);
    }
    // A plain number into a cell known to hold no box (one just saved).
    void set_number_unboxed(double x) {
        v_.num_ = x;
        v_.ext_ = Value::kNumberExt;
    }

private:
    [[gnu::noinline]] void replace_box_by_number(double x) { v_ = Value::of_number(x); }
    // A saved text that is empty becomes never assigned.
    [[gnu::noinline]] void empty_without_text() {
        if (v_.ext_ == Value::kEmptyStringExt) {
            v_.ext_ = Value::kEmptyExt;
        } else if (Value::is_string_box(v_.ext_) && v_.text().empty()) {
            set_empty();
        }
    }

    Value v_ = Value(0.0, Value::kEmptyExt);
};

static_assert(sizeof(VariableCell) <= 16, "a variable cell is one Value");

// Copies what `from` holds into `to`; a text is shared, not copied, so saving
// a variable around a call allocates nothing.
inline void copy_cell(const VariableCell& from, VariableCell& to) {
    to.set(from.value());
}

class VariableTable {
public:
    // Messages from reading stored texts (a rational with a zero denominator).
    void set_reporter(Reporter* reporter) { reporter_ = reporter; }

    // Trimmed name, case as written: Total and total are two variables.
    int32_t intern(std::string_view name);
    // -1 when the name has never been interned.
    int32_t lookup(std::string_view name) const;
    const std::string& name_of(int32_t id) const { return names_[static_cast<size_t>(id)]; }
    int32_t size() const { return static_cast<int32_t>(cells_.size()); }

    void assign(int32_t id, const Value& v);
    // The same, taking over a string value's text instead of copying it.
    void assign(int32_t id, Value&& v) {
        if (!v.is_string()) return assign(id, static_cast<const Value&>(v));
        cells_[static_cast<size_t>(id)].set(std::move(v));
    }
    // assign of a plain number, without building a Value (loop counters).
    [[gnu::always_inline]] void assign_number(int32_t id, double x) {
        cells_[static_cast<size_t>(id)].set_number(number_as_stored(x));
    }
    // VariableCell::count_round of variable `id`.
    bool count_round(int32_t id, double step, double limit) {
        return cells_[static_cast<size_t>(id)].count_round(step, limit);
    }
    void assign_text(int32_t id, std::string_view stored);
    // The variable's stored text followed by `tail`, built in place: appending
    // to a long text costs the length of the tail, not of the whole text.
    void append_text(int32_t id, std::string_view tail);
    // The text a string read of the variable gives, without copying it, or
    // nullptr when that text would first have to be made (a number, a boolean
    // ...: use read). Valid until the variable is next assigned.
    const std::string* text_view(int32_t id) const;
    // value_from_stored_text of the cell's stored text. A plain number, the
    // common case, is answered inline.
    Value read(int32_t id, bool is_string_name) const {
        const VariableCell& c = cells_[static_cast<size_t>(id)];
        if (c.value().is_plain_number() && !is_string_name) return c.value();
        return read_decoded(c, is_string_name);
    }
    // The plain number a numeric read gives (booleans 1/0, rationals their
    // quotient, complex values their real part).
    double read_number(int32_t id) const {
        const VariableCell& c = cells_[static_cast<size_t>(id)];
        return c.value().is_plain_number() ? c.number() : read_number_decoded(c);
    }
    std::string stored(int32_t id) const;
    bool has_text(int32_t id) const {
        const VariableCell& c = cells_[static_cast<size_t>(id)];
        if (c.is_empty()) return false;
        return !c.value().is_string() || !c.text().empty();
    }

    // By name, for callers that only have text.
    void set(std::string_view name, std::string_view stored) { assign_text(intern(name), stored); }
    std::string get(std::string_view name) const;

    // Every cell back to the empty text; ids stay valid (CLEAR).
    void clear();

    const VariableCell& cell(int32_t id) const { return cells_[static_cast<size_t>(id)]; }
    VariableCell& mutable_cell(int32_t id) { return cells_[static_cast<size_t>(id)]; }
    // The content of `from` goes back into the variable (moved, not copied).
    void take_cell(int32_t id, VariableCell& from) {
        cells_[static_cast<size_t>(id)] = std::move(from);
    }
    // The variable back to never assigned.
    void empty_cell(int32_t id) { cells_[static_cast<size_t>(id)].set_empty(); }
    void restore_cell(int32_t id, VariableCell cell) {
        cells_[static_cast<size_t>(id)] = std::move(cell);
    }

private:
    Value read_decoded(const VariableCell& c, bool is_string_name) const;
    double read_number_decoded(const VariableCell& c) const;

    std::vector<VariableCell> cells_;
    std::vector<std::string> names_;
    std::unordered_map<std::string, int32_t> ids_;
    Reporter* reporter_ = nullptr;
    const std::string empty_;  // what text_view gives for a never assigned variable
};

// One active procedure call.
struct CallFrame {
    int32_t proc = -1;
    bool exitRequested = false;
};

// The 256 call frames, levels 0 to 255.
class CallFrames {
public:
    static constexpr int32_t kLevels = 256;  // call depth 255 plus the main level

    CallFrame& at(int32_t level) { return frames_[static_cast<size_t>(level)]; }

private:
    std::array<CallFrame, kLevels> frames_{};
};

// What the active calls' parameters, LOCALs and FUNCTION results shadow, kept
// so that the end of each call can put it back (the save lists of all calls in
// one stack). A call's entries start where the stack stood when the call began
// and go back last first when it ends. Entries are reused, so once the stack has
// grown a call saves and restores without allocating or building names.
class ScopeSaves {
public:
    // A call begins: later saves belong to it. The answer goes back to
    // end_call when the call ends.
    int32_t begin_call() {
        const int32_t enclosing = start_;
        start_ = height_;
        return enclosing;
    }
    // The running call ends: its saved contents go back, last saved first; a
    // variable that had no text before the call gets the empty text.
    // `enclosing` is what begin_call gave for this call.
    void end_call(VariableTable& vars, int32_t enclosing) {
        const int32_t start = start_;
        Entry* entries = entries_.data();
        for (int32_t h = height_; h > start;) {
            Entry& e = entries[--h];
            vars.mutable_cell(e.id).take_restored(e.old);
        }
        height_ = start;
        start_ = enclosing;
    }
    // Remembers variable `id` for the running call, unless a name equal to its
    // name in any letter case was saved in this call already (the first saved
    // content is the one that comes back). The caller then assigns the variable.
    void save(const VariableTable& vars, int32_t id);
    // save of a variable whose folded id is known and that no entry of the
    // running call shares it with: no search of the call's entries.
    void save_new(const VariableTable& vars, int32_t id, int32_t folded) {
        Entry& e = push(id, folded);
        e.old.set_empty();
        if (vars.has_text(id)) copy_cell(vars.cell(id), e.old);
    }
    // save_new, then the variable holds the plain number `x` (already as a
    // stored number reads back). The old content moves into the save entry,
    // so neither step copies a text or counts a reference.
    void save_new_number(VariableTable& vars, int32_t id, int32_t folded, double x) {
        make_room(1);
        save_new_number_in_room(vars, id, folded, x);
    }
    // Room for `n` more entries: that many save_new_number_in_room calls may follow.
    void make_room(int32_t n) {
        if (height_ + n > room_) grow_by(n);
    }
    void save_new_number_in_room(VariableTable& vars, int32_t id, int32_t folded, double x) {
        Entry& e = entries_[static_cast<size_t>(height_++)];
        e.id = id;
        e.folded = folded;
        VariableCell& cell = vars.mutable_cell(id);
        e.old.take_saved(cell);
        cell.set_number_unboxed(x);
    }
    // An id shared by all variables whose names differ only in letter case.
    int32_t folded_id(const VariableTable& vars, int32_t id) {
        const auto at = static_cast<size_t>(id);
        return at < folded_.size() && folded_[at] >= 0 ? folded_[at] : fold(vars, id);
    }

private:
    // Entries at and above the height hold no box in `old`, so a new save may
    // overwrite it. A variable without text before the call is saved as never
    // assigned, which is what it gets back.
    struct Entry {
        int32_t id = -1;
        int32_t folded = -1;  // the name's letter-case-free identity
        VariableCell old;
    };
    // The next entry, for `id`; its `old` holds no box.
    Entry& push(int32_t id, int32_t folded) {
        if (height_ == room_) grow_by(1);
        Entry& e = entries_[static_cast<size_t>(height_++)];
        e.id = id;
        e.folded = folded;
        return e;
    }
    int32_t fold(const VariableTable& vars, int32_t id);
    [[gnu::noinline]] void grow_by(int32_t n) {
        entries_.resize(entries_.size() * 2 + 8 + static_cast<size_t>(n));
        room_ = static_cast<int32_t>(entries_.size());
    }

    std::vector<Entry> entries_;
    int32_t room_ = 0;  // entries_.size()
    int32_t height_ = 0;
    int32_t start_ = 0;            // the height when the running call began
    std::vector<int32_t> folded_;  // variable id -> folded id, -1 until first needed
    std::unordered_map<std::string, int32_t> fold_ids_;  // lower-cased name -> folded id
};

}  // namespace mirvel
