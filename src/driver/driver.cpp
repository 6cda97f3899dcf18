// Module driver: what one invocation of the interpreter does, start to end.
#include "driver/driver.h"

#include <string>
#include <string_view>

#include "driver/interpreter.h"
#include "driver/loader.h"
#include "driver/options.h"
#include "driver/run_source.h"
#include "platform/file_system.h"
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

// Exit statuses: a failure is never reported as success.
constexpr int kExitSuccess = 0;
constexpr int kExitRuntimeError = 1;
constexpr int kExitNotRun = 2;  // syntax errors, or the script could not be read

constexpr std::string_view kVersion = "Mirvel>BASIC v0.8.4";
// How a script read from standard input is named in locations and traces.
constexpr std::string_view kStdinName = "<stdin>";

void print_banner(Interpreter& interp, const std::string& script) {
    interp.set_foreground(kLightCyan);
    interp.console().write_line(kVersion);
    interp.console().write_line("Mirvel BASIC");
    interp.set_foreground(kCyan);
    interp.console().write("\nLoading \"" + script + "\"...\n");
    interp.console().line_end();
    interp.set_foreground(kWhite);
}

void print_usage(Interpreter& interp) {
    // Set directly: the remembered colour is not changed.
    interp.console().set_foreground(kLightCyan);
    interp.console().write_line("Usage: MirvelBASIC [--batch] <script>");
    interp.console().write_line("Where <script> is a relative path to a .mvl script to run.");
}

void print_help(Interpreter& interp) {
    for (const char* const* line = help_lines(); *line != nullptr; ++line) {
        interp.console().write_line(*line);
    }
}

// The import-expanded text, with the source map filled in on the way.
std::string load(Interpreter& interp, const Options& options, const std::string& text) {
    ImportList imports;
    imports.paths.push_back(lower_ascii(options.script));
    std::string shown_name = options.script_from_stdin() ? std::string(kStdinName) : options.script;
    return expand_imports(text, script_directory(options.script), imports, interp,
                          interp.source_map, std::move(shown_name));
}

int check_script(Interpreter& interp, const Options& options, const std::string& text) {
    interp.set_show_locations(true);
    interp.set_check_mode(true);
    interp.source_map.set_text(load(interp, options, text));
    int32_t errors = check_source(interp, interp.source_map.text());
    return errors == 0 ? kExitSuccess : kExitNotRun;
}

int run_script(Interpreter& interp, const Options& options, const std::string& text) {
    if (!options.silent_frame()) print_banner(interp, options.script);
    interp.source_map.set_text(load(interp, options, text));
    run_source(interp, interp.source_map.text());
    // SYSTEM ends the process at once: no closing line, no key wait.
    if (interp.exit_requested()) return interp.exit_code();
    if (!options.silent_frame()) {
        if (interp.syntax_errors == 0) {
            interp.set_foreground(kLightGreen);
            interp.console().write("\nExecution complete.");
            interp.console().line_end();
        }
        interp.set_foreground(kWhite);
    }
    if (interp.syntax_errors != 0) return kExitNotRun;
    return interp.stopped_by_error() ? kExitRuntimeError : kExitSuccess;
}

// A window that would vanish is the only reason to wait: with either end
// redirected nobody sees the wait, and the run ends at once.
bool wants_key_wait(Interpreter& interp, const Options& options) {
    return options.first_non_empty && !options.silent_frame() && !interp.exit_requested() &&
           interp.console().is_terminal() && interp.keyboard().is_terminal();
}

void final_key_wait(Interpreter& interp) {
    interp.console().flush();
    interp.clock().pause_ms(kKeyWaitSettleMs);
    interp.keyboard().drain();
    interp.keyboard().wait_key();
    interp.keyboard().poll();
}

// Locations, tracing, live output and the keyboard for a run on this platform.
void configure(Interpreter& interp, const Options& options) {
    const bool terminal = interp.console().is_terminal();
    interp.set_show_locations(options.where || terminal);
    if (options.trace) interp.enable_trace(standard_error_fd(), standard_error_is_terminal());
    if (terminal) interp.enable_live_output();
}

int run_with(Interpreter& interp, const Options& options) {
    if (options.help) {
        print_help(interp);
        return kExitSuccess;
    }
    if (options.version) {
        interp.console().write_line(kVersion);
        return kExitSuccess;
    }
    if (options.script.empty()) {
        print_usage(interp);
        return kExitSuccess;
    }
    configure(interp, options);
    std::string text =
        options.script_from_stdin() ? read_standard_input() : read_whole_file(options.script);
    if (text.empty()) {
        interp.console().set_foreground(kLightRed);
        interp.console().write_line("Could not read file: " + options.script);
        return kExitNotRun;
    }
    if (options.check) return check_script(interp, options, text);
    // Keys typed during the run must not land in its output. (Only now: a
    // script typed at the terminal for "-" needs the terminal's own editing.)
    if (interp.keyboard().is_terminal()) interp.keyboard().suppress_echo();
    return run_script(interp, options, text);
}

}  // namespace

int run_main(int argc, char** argv) {
    Options options = scan_arguments(argc, argv);
    Interpreter interp(make_system_platform(), options.batch);
    int code = run_with(interp, options);
    if (!options.help && !options.version && wants_key_wait(interp, options)) {
        final_key_wait(interp);
    }
    // A signal that came after the last statement (or during the key wait).
    if (end_run_if_interrupted(interp)) code = interp.exit_code();
    interp.console().flush();
    return code;
}

}  // namespace mirvel
