// Interpreter: construction and the shared reporting and colour paths.
#include "driver/interpreter.h"

#include <algorithm>

#include "platform/big_stack.h"

namespace mirvel {

Interpreter::Interpreter(Platform platform, bool batch_mode)
    : platform_(std::move(platform)), batch_mode_(batch_mode) {
    variables.set_reporter(this);
}

Interpreter::~Interpreter() {
    if (platform_.console) platform_.console->flush();
}

void Interpreter::report(std::string_view message) {
    console().write_line(message);
}

void Interpreter::set_foreground(int colour) {
    remembered_foreground = colour;
    console().set_foreground(colour);
}

void Interpreter::set_background(int colour) {
    remembered_background = colour;
    console().set_background(colour);
}

void Interpreter::set_memory_budget(size_t bytes) {
    text_limit_ = std::min(bytes, kMaxBuiltTextBytes);
    arrays.set_max_array_bytes(
        static_cast<int64_t>(std::min<size_t>(bytes, std::numeric_limits<int64_t>::max())));
}

bool Interpreter::end_statement_budget() {
    statement_budget_spent_ = true;
    statements_left_ = 1;  // every later statement is refused as well
    exit_requested_ = true;
    stop();
    return false;
}

void Interpreter::guard_stack_of_this_thread() {
    const uintptr_t low_end = stack_low_end();
    stack_limit_ = low_end == 0 ? 0 : low_end + kStackReserveBytes;
}

}  // namespace mirvel
