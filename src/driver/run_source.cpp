// run_source: the stages of one run, in order, and the clean-up after it.
#include "driver/run_source.h"

#include <exception>

#include "driver/interpreter.h"
#include "eval/evaluator.h"
#include "exec/statements.h"
#include "lexer/tokenizer.h"
#include "parser/program_parser.h"
#include "platform/big_stack.h"
#include "runtime/value.h"

namespace mirvel {
namespace {

constexpr int kWhite = 7;
constexpr int kBlack = 0;
constexpr int kLightRed = 12;

void create_run_tables(Interpreter& interp) {
    interp.variables.clear();
    interp.main_labels.clear();
    interp.type_instances.clear();
    interp.string_decls.clear();
    interp.arrays.clear();
    interp.dictionaries.clear();
    interp.channels.close_all_silently();
    interp.syntax_errors = 0;
    interp.pc = 0;
    interp.call_depth = 0;
}

void report_abort(Interpreter& interp) {
    interp.set_foreground(kLightRed);
    interp.console().write_line("Execution aborted due to " +
                                signed_int_text(interp.syntax_errors) + " syntax error(s).");
    interp.set_foreground(kWhite);
}

// Closes every file channel however the run ends, so the files are complete on disk.
struct ChannelsClosedAtEnd {
    Interpreter& interp;
    ~ChannelsClosedAtEnd() {
        // While an exception (out of memory) unwinds, nothing may be printed.
        if (std::uncaught_exceptions() > 0) {
            interp.channels.close_all_silently();
        } else {
            interp.channels.close_all(interp);
        }
    }
};

void run_stages(Interpreter& interp, std::string_view text) {
    interp.guard_stack_of_this_thread();
    interp.remembered_foreground = kWhite;
    interp.remembered_background = kBlack;
    interp.console().set_foreground(kWhite);
    interp.console().set_background(kBlack);
    interp.random().seed(interp.clock().now_seconds());

    TokenList tokens = tokenize(text);
    create_run_tables(interp);
    parse_program(tokens, interp);

    if (interp.syntax_errors != 0) {
        report_abort(interp);
        return;
    }
    // DATA items are evaluated once, in source order, before the first statement.
    interp.data_list.clear();
    interp.data_read_position = 0;
    interp.data_list.reserve(interp.program.data.size());
    for (const ExprPtr& item : interp.program.data) {
        interp.data_list.push_back(evaluate(interp, item.get()));
        // SYSTEM in a FUNCTION called by a DATA item ends everything.
        if (interp.exit_requested()) return;
    }
    run_program(interp);
}

int32_t check_stages(Interpreter& interp, std::string_view text) {
    interp.guard_stack_of_this_thread();
    TokenizeNotes notes;
    TokenList tokens = tokenize(text, &notes);
    if (notes.unterminated_string_line > 0) {
        interp.warn_at_line("String literal runs to the end of the file",
                            notes.unterminated_string_line);
    }
    create_run_tables(interp);
    parse_program(tokens, interp);
    return interp.syntax_errors;
}

}  // namespace

void run_source(Interpreter& interp, std::string_view text) {
    const ChannelsClosedAtEnd closing{interp};
    // Deep recursion is stopped by the stack guard with a message; the big stack
    // lets the depth limits be reached before that happens.
    run_on_big_stack(kRunStackBytes, [&] { run_stages(interp, text); });
    interp.unguard_stack();
}

int32_t check_source(Interpreter& interp, std::string_view text) {
    int32_t errors = 0;
    run_on_big_stack(kRunStackBytes, [&] { errors = check_stages(interp, text); });
    interp.unguard_stack();
    return errors;
}

}  // namespace mirvel
