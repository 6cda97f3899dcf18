// VariableTable: scalar variables by interned id, and the per-call save lists.
//
// Names are interned once (at parse time where possible); a cell keeps the value
// decoded, but every read gives exactly what reading its stored text back would.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/reporter.h"
#include "runtime/value.h"

namespace mirvel {

// A variable's content, decoded. Reads give exactly what reading the stored text
// back would: numbers are kept at 16 significant digits, booleans, rationals and
// complex values keep their kind, and any other text stays text.
struct VariableCell {
    enum class Kind : uint8_t { Empty, Text, Number, Boolean, Rational, Complex };
    Kind kind = Kind::Empty;
    double number = 0.0;
    double imag = 0.0;
    int64_t ratNum = 0;
    int64_t ratDen = 1;
    std::string text;
};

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
    void assign_text(int32_t id, std::string_view stored);
    // value_from_stored_text of the cell's stored text.
    Value read(int32_t id, bool is_string_name) const;
    // The plain number a numeric read gives (booleans 1/0, rationals their
    // quotient, complex values their real part).
    double read_number(int32_t id) const;
    std::string stored(int32_t id) const;
    bool has_text(int32_t id) const;

    // By name, for callers that only have text.
    void set(std::string_view name, std::string_view stored) { assign_text(intern(name), stored); }
    std::string get(std::string_view name) const;

    // Every cell back to the empty text; ids stay valid (CLEAR).
    void clear();

    const VariableCell& cell(int32_t id) const { return cells_[static_cast<size_t>(id)]; }
    void restore_cell(int32_t id, VariableCell cell) { cells_[static_cast<size_t>(id)] = std::move(cell); }

private:
    std::vector<VariableCell> cells_;
    std::vector<std::string> names_;
    std::unordered_map<std::string, int32_t> ids_;
    Reporter* reporter_ = nullptr;
};

// One active procedure call's save list (set_in_scope fills it).
// The previous content is kept as a cell, which reads back exactly like its text.
struct SaveEntry {
    std::string name;
    std::string lowerName;
    int32_t id = -1;
    bool hadText = false;
    VariableCell old;
};

struct CallFrame {
    int32_t proc = -1;
    std::vector<SaveEntry> saved;
    bool exitRequested = false;
};

// The 256 call frames, levels 0 to 255, and the scoping operations on them.
class CallFrames {
public:
    static constexpr int32_t kLevels = 256;  // call depth 255 plus the main level

    CallFrames() : frames_(kLevels) {}
    CallFrame& at(int32_t level) { return frames_[static_cast<size_t>(level)]; }

    // Give a variable a new text inside the call at `level`, remembering the old
    // text the first time the name (case-insensitively) is touched in that call.
    void set_in_scope(VariableTable& vars, int32_t level, std::string_view name,
                      std::string_view text);
    void set_in_scope(VariableTable& vars, int32_t level, std::string_view name, const Value& v);
    // Puts saved texts back, last saved first, and empties the list.
    void restore(VariableTable& vars, int32_t level);
    void reset(int32_t level);

private:
    SaveEntry* prepare(VariableTable& vars, int32_t level, std::string_view name, int32_t& id);
    std::vector<CallFrame> frames_;
};

}  // namespace mirvel
