// Interpreter: construction and the shared reporting and colour paths.
#include "driver/interpreter.h"

#include <algorithm>

#include "parser/parser.h"
#include "platform/big_stack.h"

namespace mirvel {

// Registers this interpreter as the variable table's reporter, so variable errors go through the
// same located report path as every other script error.
Interpreter::Interpreter(Platform platform, bool batch_mode)
    : platform_(std::move(platform)), batch_mode_(batch_mode) {
    variables.set_reporter(this);
}

// The console is checked first because a moved or partly built Platform may hold none; pending
// output would otherwise be lost at the end of the run.
Interpreter::~Interpreter() {
    if (platform_.console) platform_.console->flush();
}

// The location line is added only when locations are on and current_line() names a known line; a
// message about an unknown place prints alone.
void Interpreter::report(std::string_view message) {
    console().write_line(message);
    if (!show_locations_) return;
    if (std::optional<SourceLocation> where = current_location()) {
        console().write_line(location_line(*where));
    }
}

void Interpreter::report_at(std::string_view message, const SourceLocation& where) {
    console().write_line(message);
    if (show_locations_) console().write_line(location_line(where));
}

void Interpreter::report_at_line(std::string_view message, int32_t expanded_line) {
    console().write_line(message);
    if (!show_locations_) return;
    if (std::optional<SourceLocation> where = source_map.locate(expanded_line)) {
        console().write_line(location_line(*where));
    }
}

// The parser's current token wins over pc, so syntax errors during parsing are placed at the
// token. After stop() or end_run() pc is kStopPc, which is out of range, so the result is 0
// (unknown).
int32_t Interpreter::current_line() const {
    if (active_parser != nullptr) return active_parser->peek().line;
    if (current_program != nullptr && pc >= 0 && pc < current_program->size()) {
        return (*current_program)[pc].line;
    }
    return 0;
}

std::optional<SourceLocation> Interpreter::current_location() const {
    const int32_t line = current_line();
    if (line <= 0) return std::nullopt;
    return source_map.locate(line);
}

// The remembered colour is what PRINT restores later; the console change is immediate.
void Interpreter::set_foreground(int colour) {
    remembered_foreground = colour;
    console().set_foreground(colour);
}

void Interpreter::set_background(int colour) {
    remembered_background = colour;
    console().set_background(colour);
}

// A budget can only lower the text limit below kMaxBuiltTextBytes. The array limit is clamped to
// the int64_t range so that a huge size_t cannot turn negative when cast.
void Interpreter::set_memory_budget(size_t bytes) {
    text_limit_ = std::min(bytes, kMaxBuiltTextBytes);
    arrays.set_max_array_bytes(
        static_cast<int64_t>(std::min<size_t>(bytes, std::numeric_limits<int64_t>::max())));
}

// With statements_left_ at 1, restart_countdown gives a period of 1, so the next count_statements
// reaches 0 again and refuses that statement too. exit_requested_ makes the run unwind quietly, as
// after SYSTEM.
bool Interpreter::end_statement_budget() {
    statement_budget_spent_ = true;
    statements_left_ = 1;  // every later statement is refused as well
    exit_requested_ = true;
    stop();
    return false;
}

// An unknown low end (0) gives a limit of 0, and an unsigned position is never below 0, so
// stack_low() then never fires.
void Interpreter::guard_stack_of_this_thread() {
    const uintptr_t low_end = stack_low_end();
    stack_limit_ = low_end == 0 ? 0 : low_end + kStackReserveBytes;
}

}  // namespace mirvel

namespace mirvel {

void Interpreter::warn(std::string_view message) {
    report("Warning: " + std::string(message));
}

void Interpreter::warn_at_line(std::string_view message, int32_t expanded_line) {
    report_at_line("Warning: " + std::string(message), expanded_line);
}

// The countdown restarts at once so the period drops to 1 and the very next statement is traced.
void Interpreter::enable_trace(int trace_fd, bool trace_is_terminal) {
    trace_out_ = std::make_unique<OutputBuffer>(trace_fd);
    trace_is_terminal_ = trace_is_terminal;
    restart_countdown();
}

void Interpreter::enable_live_output() {
    live_output_ = true;
    last_live_flush_ = std::chrono::steady_clock::now();
}

// Example: budget 20000 stores 20001. Nineteen periods of 1024 leave 545, the last period is 545,
// and the count reaches exactly 0 on the statement that would be number 20001, which is refused.
bool Interpreter::count_statements() {
    if (statements_left_ == kNoBudget) return true;
    // restart_countdown never lets a countdown run past the budget's end.
    statements_left_ -= countdown_period_;
    return statements_left_ != 0 || end_statement_budget();
}

// The min keeps a period from stepping past zero in statements_left_. It always fits uint32_t
// because it is at most kHookInterval.
void Interpreter::restart_countdown() {
    const uint64_t period = trace_out_ ? 1 : kHookInterval;
    countdown_period_ = static_cast<uint32_t>(std::min(period, statements_left_));
    hook_countdown = countdown_period_;
}

void Interpreter::statement_hook() {
    if (trace_out_) {
        if (std::optional<SourceLocation> where = current_location()) {
            std::string line = "[";
            line += where->file;
            line += ':';
            line += std::to_string(where->line);
            line += "]\n";
            // On a shared terminal the program's output and the trace interleave
            // in the order they happened.
            if (trace_is_terminal_) console().flush();
            trace_out_->append(line);
            if (trace_is_terminal_) trace_out_->flush();
        }
    }
    if (!live_output_) return;
    const auto now = std::chrono::steady_clock::now();
    // This check only runs at each hook, every kHookInterval statements unless tracing, so the
    // clock is read rarely.
    if (now - last_live_flush_ >= std::chrono::milliseconds(kLiveOutputMs)) {
        console().flush();
        last_live_flush_ = now;
    }
}

}  // namespace mirvel
