// Module driver: what one invocation of the interpreter does, start to end.
#include "driver/driver.h"

#include <string>
#include <string_view>

#include "driver/interpreter.h"
#include "driver/loader.h"
#include "driver/run_source.h"
#include "exec/interruption.h"
#include "platform/platform.h"
#include "runtime/text.h"

namespace mirvel {
namespace {

constexpr int kCyan = 3;
constexpr int kWhite = 7;
constexpr int kLightGreen = 10;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;
// The final key wait ignores keys pressed in this moment after the run.
constexpr int kKeyWaitSettleMs = 150;

struct Arguments {
    bool batch = false;
    std::string script;
    bool first_non_empty = false;
};

Arguments scan_arguments(int argc, char** argv) {
    Arguments args;
    args.first_non_empty = argc > 1 && argv[1][0] != '\0';
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '\0') break;
        std::string arg(trim_spaces(argv[i]));
        std::string key = lower_ascii(arg);
        if (key == "--batch" || key == "-b") {
            args.batch = true;
        } else if (!arg.empty() && arg[0] != '-' && args.script.empty()) {
            args.script = arg;
        }
    }
    return args;
}

void print_banner(Interpreter& interp, const std::string& script) {
    interp.set_foreground(kLightCyan);
    interp.console().write_line("Mirvel>BASIC v0.8.4");
    interp.console().write_line("Mirvel BASIC");
    interp.set_foreground(kCyan);
    interp.console().write("\nLoading \"" + script + "\"...\n");
    interp.console().line_end();
    interp.set_foreground(kWhite);
}

void run_script(Interpreter& interp, const Arguments& args, const std::string& text) {
    if (!args.batch) print_banner(interp, args.script);
    ImportList imports;
    imports.paths.push_back(lower_ascii(args.script));
    std::string expanded = expand_imports(text, script_directory(args.script), imports, interp);
    run_source(interp, expanded);
    // SYSTEM ends the process at once: no closing line, no key wait.
    if (interp.exit_requested()) return;
    if (!args.batch) {
        if (interp.syntax_errors == 0) {
            interp.set_foreground(kLightGreen);
            interp.console().write("\nExecution complete.");
            interp.console().line_end();
        }
        interp.set_foreground(kWhite);
    }
}

void final_key_wait(Interpreter& interp) {
    interp.console().flush();
    interp.clock().pause_ms(kKeyWaitSettleMs);
    interp.keyboard().drain();
    interp.keyboard().wait_key();
    interp.keyboard().poll();
}

}  // namespace

int run_main(int argc, char** argv) {
    Arguments args = scan_arguments(argc, argv);
    Interpreter interp(make_system_platform(), args.batch);
    if (args.script.empty()) {
        interp.console().set_foreground(kLightCyan);
        interp.console().write_line("Usage: MirvelBASIC [--batch] <script>");
        interp.console().write_line("Where <script> is a relative path to a .mvl script to run.");
    } else {
        std::string text = read_whole_file(args.script);
        if (text.empty()) {
            interp.console().set_foreground(kLightRed);
            interp.console().write_line("Could not read file: " + args.script);
        } else {
            run_script(interp, args, text);
        }
    }
    if (args.first_non_empty && !args.batch && !interp.exit_requested()) final_key_wait(interp);
    // A signal that came after the last statement (or during the key wait).
    end_run_if_interrupted(interp);
    interp.console().flush();
    return interp.exit_code();
}

}  // namespace mirvel
