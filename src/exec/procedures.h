// Procedures: the call sequence shared by CALL and user FUNCTIONs in expressions,
// parameter binding, FUNCTION results, and RETURN inside a procedure. CALL, LOCAL
// and EXIT SUB/FUNCTION are declared in statements.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "parser/statement.h"
#include "runtime/value.h"
#include "runtime/variables.h"

namespace mirvel {

class Interpreter;

// Most procedure calls active at once; one more is refused with a message. Each
// active call uses one CallFrame.
constexpr int32_t kMaxCallDepth = 255;
static_assert(kMaxCallDepth <= CallFrames::kLevels, "every call level needs a frame");

// What the active calls' parameters, LOCALs and FUNCTION results shadow, kept
// so that the end of each call can put it back (the save lists of all calls in
// one stack). A call's entries start where the stack stood when the call began
// and go back last first when it ends. Entries are reused, so once the stack has
// grown a call saves and restores without allocating or building names.
class ScopeSaves {
public:
    // A call begins: later saves belong to it.
    void begin_call();
    // The running call ends: its saved contents go back, last saved first; a
    // variable that had no text before the call gets the empty text.
    void end_call(VariableTable& vars);
    // Remembers variable `id` for the running call, unless a name equal to its
    // name in any letter case was saved in this call already (the first saved
    // content is the one that comes back). The caller then assigns the variable.
    void save(const VariableTable& vars, int32_t id);

private:
    struct Entry {
        int32_t id = -1;
        int32_t folded = -1;  // the name's letter-case-free identity
        bool hadText = false;
        VariableCell old;
    };
    // An id shared by all variables whose names differ only in letter case.
    int32_t folded_id(const VariableTable& vars, int32_t id) {
        const auto at = static_cast<size_t>(id);
        return at < folded_.size() && folded_[at] >= 0 ? folded_[at] : fold(vars, id);
    }
    int32_t fold(const VariableTable& vars, int32_t id);

    std::vector<Entry> entries_;
    int32_t height_ = 0;
    std::vector<int32_t> starts_;  // per active call: the height when it began
    std::vector<int32_t> folded_;  // variable id -> folded id, -1 until first needed
    std::unordered_map<std::string, int32_t> fold_ids_;  // lower-cased name -> folded id
};

// Runs procedure `proc` (a ProcTable index) with the argument values, which the
// caller has evaluated into values of their own. Gives a FUNCTION's result, the
// number 0 for a SUB. A stop inside the body ends only the body; a refused call
// (too deep) stops the statement list that made it.
Value call_procedure(Interpreter& interp, int32_t proc, std::span<const Value> args);

// RETURN [value] while a procedure runs: sets a FUNCTION's result and leaves the
// procedure. Reports a jump.
bool return_from_procedure(Interpreter& interp, const ReturnStmt& s);

}  // namespace mirvel
