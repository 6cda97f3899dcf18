// INPUT and LINE INPUT from the keyboard: prompt, one typed (or piped) line, the
// line split into fields, and "?Redo from start" when fields are missing.
//
// Piped input that has run dry ends the run: the variables keep their values, a
// message says why, and the process ends with kInputPastEndExitCode. Carrying on
// with empty answers could loop forever in a script that asks until it gets a
// particular answer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/interpreter.h"
#include "exec/console_statements.h"
#include "exec/interruption.h"
#include "runtime/text.h"

namespace mirvel {
namespace {

// Exit code of a run ended by INPUT at the end of piped input.
constexpr int kInputPastEndExitCode = 1;

bool is_string_name(std::string_view name) {
    const size_t last = name.find_last_not_of(' ');
    return last != std::string_view::npos && name[last] == '$';
}

int32_t variable_id(Interpreter& interp, const VarRef& ref) {
    return ref.var_id >= 0 ? ref.var_id : interp.variables.intern(ref.name);
}

// Commas outside double quotes separate fields; the quotes themselves are dropped.
std::vector<std::string> split_fields(std::string_view line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back(trim_spaces(field));
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    fields.emplace_back(trim_spaces(field));
    return fields;
}

// Batch runs never wait: strings get "test", everything else 1.
void fill_batch_answers(Interpreter& interp, const InputStmt& s) {
    for (const VarRef& ref : s.names) {
        interp.variables.assign_text(variable_id(interp, ref),
                                     is_string_name(ref.name) ? "test" : "1");
    }
}

void assign_fields(Interpreter& interp, const InputStmt& s,
                   const std::vector<std::string>& fields) {
    for (size_t i = 0; i < s.names.size(); ++i) {
        const VarRef& ref = s.names[i];
        // A name without "$" is numeric here, even when declared AS STRING.
        const Value v = is_string_name(ref.name) ? Value::of_string(fields[i])
                                                 : Value::of_number(parse_number(fields[i]));
        interp.variables.assign(variable_id(interp, ref), v);
    }
}

bool end_of_input(Interpreter& interp) {
    Console& console = interp.console();
    if (console.cursor_column() != 1) console.line_end();
    interp.report("Runtime error: Input past end");
    interp.request_exit(kInputPastEndExitCode);
    interp.stop();
    return true;
}

}  // namespace

bool execute_input(Interpreter& interp, const InputStmt& s) {
    if (s.file_number) return execute_input_file(interp, s);
    if (interp.batch_mode()) {
        fill_batch_answers(interp, s);
        return false;
    }
    Console& console = interp.console();
    for (;;) {
        if (!s.prompt.empty()) console.write(s.prompt);
        if (s.show_question_mark) console.write("? ");
        const std::optional<std::string> line = interp.keyboard().read_line(!s.same_line);
        if (!line) return end_run_if_interrupted(interp) || end_of_input(interp);
        if (s.names.size() == 1 && is_string_name(s.names[0].name)) {
            interp.variables.assign(variable_id(interp, s.names[0]), Value::of_string(*line));
            return false;
        }
        const std::vector<std::string> fields = split_fields(*line);
        if (fields.size() >= s.names.size()) {
            assign_fields(interp, s, fields);
            return false;
        }
        console.write_line("?Redo from start");
    }
}

}  // namespace mirvel
