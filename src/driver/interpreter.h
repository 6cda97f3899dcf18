// Interpreter: owns everything one run needs. There are no mutable globals; tests
// and fuzz targets create a fresh Interpreter per script.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/source_map.h"
#include "eval/string_builtins.h"
#include "exec/assignment.h"
#include "exec/control_flow.h"
#include "exec/procedures.h"
#include "files/channel_table.h"
#include "parser/statement.h"
#include "platform/big_stack.h"
#include "platform/output_buffer.h"
#include "platform/platform.h"
#include "runtime/arrays.h"
#include "runtime/dictionaries.h"
#include "runtime/name_table.h"
#include "runtime/reporter.h"
#include "runtime/variables.h"

namespace mirvel {

class Parser;

class Interpreter : public Reporter {
public:
    // Statement lists end when the program counter is set to this value.
    static constexpr int32_t kStopPc = 99999999;
    // Syntax error increases from the parser stop here.
    static constexpr int32_t kMaxSyntaxErrors = 65535;
    // Statements between two clock reads for live output: a few microseconds of
    // work, so the 50 ms promise holds while the clock costs nothing measurable.
    static constexpr uint32_t kHookInterval = 1024;
    // A terminal shows the program's output at most this late.
    static constexpr int64_t kLiveOutputMs = 50;

    Interpreter(Platform platform, bool batch_mode);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    Platform& platform() { return platform_; }
    Console& console() { return *platform_.console; }
    Keyboard& keyboard() { return *platform_.keyboard; }
    Clock& clock() { return *platform_.clock; }
    Process& process() { return *platform_.process; }
    Random& random() { return platform_.random; }
    bool batch_mode() const { return batch_mode_; }

    // The one reporting path for script errors: the message at the cursor in the
    // current colours, then a line end.
    // With error locations on, a line "  at FILE:LINE: SOURCE" follows, naming
    // the token being parsed or the statement being run.
    void report(std::string_view message) override;
    void report_at(std::string_view message, const SourceLocation& where) override;
    // A message about the statement or token on this line of the expanded text.
    void report_at_line(std::string_view message, int32_t expanded_line);
    // A stopping runtime error: the current statement list ends after this
    // statement. At the main level it makes the run a failed one.
    void stop() {
        pc = kStopPc;
        if (call_depth == 0) stopped_by_error_ = true;
    }
    // END and STOP: the current statement list ends, and that is no failure.
    void end_run() { pc = kStopPc; }
    bool stopped_by_error() const { return stopped_by_error_; }

    // ---- error locations ----
    // Where every line of the expanded text came from.
    SourceMap source_map;
    // Error locations are printed after each message about the script.
    void set_show_locations(bool on) { show_locations_ = on; }
    bool show_locations() const { return show_locations_; }
    // The parser at work, whose current token locates syntax errors.
    const Parser* active_parser = nullptr;
    // The place of the statement or token being handled now, if known.
    std::optional<SourceLocation> current_location() const;
    // Expanded-text line of the statement or token being handled now; 0: unknown.
    int32_t current_line() const;

    // ---- checking without running (--check) ----
    void set_check_mode(bool on) { check_mode_ = on; }
    bool check_mode() const { return check_mode_; }
    // "Warning: " and the message, located like any other message.
    void warn(std::string_view message);
    void warn_at_line(std::string_view message, int32_t expanded_line);

    // ---- between statements ----
    // The run loop counts this down once per statement; at 0 it counts the
    // statements against the budget (count_statements), calls statement_hook()
    // and starts the next countdown. One decrement per statement pays for all.
    uint32_t hook_countdown = kHookInterval;
    // False once the statement budget is spent: the statement about to start
    // must not run.
    bool count_statements();
    // The trace line of the statement about to start, and live output.
    void statement_hook();
    // The next countdown: 1 while tracing, else kHookInterval, never past the
    // end of a statement budget.
    void restart_countdown();
    // "[FILE:LINE]" on `trace_fd` before every statement.
    void enable_trace(int trace_fd, bool trace_is_terminal);
    bool tracing() const { return trace_out_ != nullptr; }
    // On a terminal, pending output is written at least every kLiveOutputMs.
    void enable_live_output();
    // Counts a syntax error for the parser (capped at kMaxSyntaxErrors).
    void count_syntax_error() {
        if (syntax_errors < kMaxSyntaxErrors) ++syntax_errors;
    }

    // Colours: the console's and the remembered ones that PRINT restores.
    void set_foreground(int colour);
    void set_background(int colour);
    int remembered_foreground = 7;
    int remembered_background = 0;

    // ---- run-wide tables (created in run order by run_source) ----
    VariableTable variables;
    NameTable main_labels;
    NameTable type_instances;  // lower-cased variable name -> TYPE name
    NameTable string_decls;    // lower-cased variable name -> "1"
    // While no TYPE instance and no string declaration exists, a name without
    // "$" can only read as a number: the numeric fast paths rely on that.
    bool numeric_names_are_plain() const {
        // One test for both counts: this is asked on every quick path.
        return (type_instances.used() | string_decls.used()) == 0;
    }
    ArrayTable arrays;
    DictRegistry dictionaries;
    ChannelTable channels;             // file channels #1 to #32
    ReservedTargets reserved_targets;  // assignment: reserved-word check per variable id
    CallFrames frames;
    int32_t call_depth = 0;

    // ---- parse state ----
    int32_t syntax_errors = 0;
    // The main Program, TYPEs, procedures and DATA of the parsed script.
    ParsedProgram program;

    // ---- execution state ----
    int32_t pc = 0;
    // The statement list running now (the main Program or a procedure body) and
    // its labels; a procedure call swaps both and puts them back.
    const Program* current_program = nullptr;
    const NameTable* current_labels = nullptr;
    // FOR, loop, GOSUB and SELECT CASE stacks, shared by all call levels.
    ControlStacks stacks;
    // What the active procedure calls shadow, put back as each call ends.
    ScopeSaves scope_saves;
    // Every DATA item's value, evaluated once before the program starts.
    std::vector<Value> data_list;
    // Index of the DATA item the next READ takes; RESTORE moves it.
    int32_t data_read_position = 0;

    // SYSTEM ends the process from anywhere with this code once the run unwinds.
    void request_exit(int code) {
        exit_requested_ = true;
        exit_code_ = code;
    }
    bool exit_requested() const { return exit_requested_; }
    int exit_code() const { return exit_code_; }

    // ---- budgets an embedder may set (fuzz targets, tests); none by default ----

    // The run ends quietly, as after SYSTEM, once this many further statements
    // have started.
    void set_statement_budget(uint64_t statements) {
        statements_left_ = statements < kNoBudget ? statements + 1 : kNoBudget;
        restart_countdown();
    }
    // Largest array and largest text one script may build, in bytes.
    void set_memory_budget(size_t bytes);
    bool statement_budget_spent() const { return statement_budget_spent_; }
    // Longest text one operation may build.
    size_t text_limit() const { return text_limit_; }

    // ---- stack guard ----

    // Left free below the deepest check: room for the work one evaluation step,
    // statement or call does before it checks again (sanitizer builds have much
    // larger frames than release ones).
    static constexpr size_t kStackReserveBytes = size_t{1} << 20;
    // Measures the calling thread's stack; stack_low() then watches it. Call it
    // on the thread that tokenizes, parses and runs.
    void guard_stack_of_this_thread();
    // No guard: for when that thread has ended.
    void unguard_stack() { stack_limit_ = 0; }
    // True when the stack is nearly used up: recursion must stop with
    // kOutOfStackMessage instead of going deeper. A single compare.
    bool stack_low() const { return current_stack_position() < stack_limit_; }
    static constexpr std::string_view kOutOfStackMessage = "Out of stack space";
    // The stopping error for a low stack; said once per statement list that stops.
    void stop_out_of_stack() {
        if (pc != kStopPc) report(kOutOfStackMessage);
        stop();
    }

private:
    bool end_statement_budget();

    // Statements left plus one; kNoBudget lasts for centuries of statements.
    static constexpr uint64_t kNoBudget = std::numeric_limits<uint64_t>::max();
    uint64_t statements_left_ = kNoBudget;
    uint32_t countdown_period_ = kHookInterval;  // where hook_countdown last started
    bool statement_budget_spent_ = false;
    size_t text_limit_ = kMaxBuiltTextBytes;
    uintptr_t stack_limit_ = 0;

    Platform platform_;
    bool batch_mode_ = false;
    bool show_locations_ = false;
    bool check_mode_ = false;
    bool live_output_ = false;
    std::chrono::steady_clock::time_point last_live_flush_{};
    std::unique_ptr<OutputBuffer> trace_out_;
    bool trace_is_terminal_ = false;
    bool stopped_by_error_ = false;
    bool exit_requested_ = false;
    int exit_code_ = 0;
};

}  // namespace mirvel
