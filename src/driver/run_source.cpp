// run_source: the stages of one run, in order, and the clean-up after it.
#include "driver/run_source.h"

#include "driver/interpreter.h"
#include "lexer/tokenizer.h"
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

}  // namespace

void run_source(Interpreter& interp, std::string_view text) {
    interp.remembered_foreground = kWhite;
    interp.remembered_background = kBlack;
    interp.console().set_foreground(kWhite);
    interp.console().set_background(kBlack);
    interp.random().seed(interp.clock().now_seconds());

    TokenList tokens = tokenize(text);
    create_run_tables(interp);

    if (interp.syntax_errors != 0) {
        report_abort(interp);
        return;
    }
}

}  // namespace mirvel
