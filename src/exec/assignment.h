// Helpers the assignment and array statements share, and what they keep
// between runs of a statement.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "parser/expr.h"

namespace mirvel {

class Interpreter;

// A name as the statements compare it: leading and trailing spaces removed.
std::string_view trim_name(std::string_view name);
// ASCII lower case, the key of the TYPE-instance and string-declaration tables.
std::string lower_name(std::string_view name);
// A string target: the name ends in "$" or was declared AS STRING.
bool is_string_target(Interpreter& interp, std::string_view name);
// Prints the message (prefix followed by name), stops the running statement
// list and answers true, the "jumped" result of a statement.
bool stop_with(Interpreter& interp, std::string_view prefix, std::string_view name = {});
// The statement's result after it ran to its end: a stop inside one of its
// expressions still ends the statement list.
bool stopped(const Interpreter& interp);
// A written subscript: its value's `number` rounded down.
int64_t evaluate_subscript(Interpreter& interp, const ExprNode* node);

// Whether a scalar target's name is a reserved word. The answer depends only on
// the name, so it is worked out once per interned variable id and assignment in
// a hot loop pays one vector read for it.
class ReservedTargets {
public:
    // Inline for the answer already known: every assignment asks.
    bool is_reserved(int32_t var_id, std::string_view name) {
        const auto slot = static_cast<size_t>(var_id);
        if (var_id >= 0 && slot < states_.size() && states_[slot] != State::Unknown)
            return states_[slot] == State::Reserved;
        return decide(var_id, name);
    }

private:
    enum class State : uint8_t { Unknown, Free, Reserved };
    bool decide(int32_t var_id, std::string_view name);
    std::vector<State> states_;
};

}  // namespace mirvel
