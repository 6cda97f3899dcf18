// The file statements: OPEN, CLOSE, PRINT #, INPUT #, LINE INPUT #, SEEK, KILL
// and NAME. A failing statement prints its message and stops like a runtime
// error; CLOSE reports and goes on.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "driver/interpreter.h"
#include "eval/evaluator.h"
#include "exec/console_statements.h"
#include "exec/print_using.h"
#include "files/item_reader.h"
#include "runtime/text.h"

namespace mirvel {
namespace {

// Print zones on a file are 14 characters wide, as on the console.
constexpr int64_t kZoneWidth = 14;
// TAB and SPC on a file write at most this many spaces for one item: a script
// asking for more (SPC(1E15)) would otherwise fill the disk for hours.
constexpr int64_t kMaxPadding = 1 << 20;

bool run_stopped(const Interpreter& interp) {
    return interp.pc == Interpreter::kStopPc || interp.exit_requested();
}

bool stop_statement(Interpreter& interp) {
    interp.stop();
    return true;
}

// Channel numbers are the floor of the value; far out of range saturates.
int64_t channel_number(const Value& v) {
    return saturate_to_int64(std::floor(v.number()));
}

int64_t padding(int64_t count) {
    return std::clamp<int64_t>(count, 0, kMaxPadding);
}

bool is_string_name(std::string_view name) {
    return !name.empty() && name.back() == '$';
}

int32_t variable_id(Interpreter& interp, const VarRef& ref) {
    return ref.var_id >= 0 ? ref.var_id : interp.variables.intern(ref.name);
}

std::string trimmed_text(Interpreter& interp, const ExprNode* node) {
    return std::string(trim_spaces(evaluate(interp, node).text()));
}

// TAB(t) on a file: the next character lands in column t (from 1), on the next
// line when this one is already past it.
void tab_to(FileChannel& file, const Value& x) {
    const int64_t target = std::max<int64_t>(1, saturate_to_int64(std::floor(x.number())));
    if (file.column() >= target) {
        file.line_end();
        file.write_spaces(padding(target - 1));
    } else {
        file.write_spaces(padding(target - 1 - file.column()));
    }
}

// A value as PRINT # writes it: through USING when there is a format, else
// the display text of its kind (true/false, 3/4, 1 + 2i, 3) or the string.
void write_value(FileChannel& file, const Value& v, UsingFormatter* using_format) {
    if (using_format != nullptr) {
        file.write(using_format->next(v));
    } else if (v.is_string()) {
        file.write(v.text());
    } else {
        file.write(display_text(v));
    }
}

bool seek_statement(Interpreter& interp, const FileOpStmt& s) {
    const int64_t channel = channel_number(evaluate(interp, s.first.get()));
    const double position = evaluate(interp, s.second.get()).number();
    if (run_stopped(interp)) return true;
    FileChannel* file = interp.channels.for_io(interp, channel, false, false);
    if (file == nullptr) return stop_statement(interp);
    if (!ChannelTable::seek(interp, *file, saturate_to_int64(std::round(position)))) {
        return stop_statement(interp);
    }
    return false;
}

bool kill_statement(Interpreter& interp, const FileOpStmt& s) {
    const std::string name = trimmed_text(interp, s.first.get());
    if (run_stopped(interp)) return true;
    if (delete_file(name)) return false;
    interp.report("Cannot delete file (KILL): " + name);
    return stop_statement(interp);
}

bool name_statement(Interpreter& interp, const FileOpStmt& s) {
    const std::string from = trimmed_text(interp, s.first.get());
    const std::string to = trimmed_text(interp, s.second.get());
    if (run_stopped(interp)) return true;
    if (rename_file(from, to)) return false;
    interp.report("Cannot rename file (NAME): " + from + " -> " + to);
    return stop_statement(interp);
}

}  // namespace

bool execute_open(Interpreter& interp, const OpenStmt& s) {
    const std::string name = evaluate(interp, s.file_name.get()).text();
    const int64_t channel = channel_number(evaluate(interp, s.channel.get()));
    if (run_stopped(interp)) return true;
    if (!interp.channels.open(interp, channel, name, s.mode)) return stop_statement(interp);
    return false;
}

bool execute_close(Interpreter& interp, const CloseStmt& s) {
    if (s.channels.empty()) {
        interp.channels.close_all(interp);
        return false;
    }
    for (const ExprPtr& expr : s.channels) {
        const int64_t channel = channel_number(evaluate(interp, expr.get()));
        if (run_stopped(interp)) return true;
        interp.channels.close(interp, channel);
    }
    return false;
}

bool execute_file_op(Interpreter& interp, const FileOpStmt& s) {
    switch (s.op) {
        case FileOpKind::Seek:
            return seek_statement(interp, s);
        case FileOpKind::Kill:
            return kill_statement(interp, s);
        case FileOpKind::Name:
            return name_statement(interp, s);
    }
    return false;
}

bool execute_print_file(Interpreter& interp, const PrintStmt& s) {
    // One formatter for the statement: its values take the format's fields in turn.
    std::optional<UsingFormatter> using_format;
    if (s.using_format) {
        const Value format = evaluate(interp, s.using_format.get());
        if (run_stopped(interp)) return true;
        if (!format.text().empty()) using_format.emplace(format.text());
    }
    const int64_t channel = channel_number(evaluate(interp, s.file_number.get()));
    if (run_stopped(interp)) return true;
    FileChannel* file = interp.channels.for_io(interp, channel, false, true);
    if (file == nullptr) return stop_statement(interp);
    for (const PrintItem& item : s.items) {
        // Colour items mean nothing in a file.
        if (!item.is_color) {
            const Value x = evaluate(interp, item.expr.get());
            if (run_stopped(interp)) return true;
            // A FUNCTION in the item may have closed or reopened the channel.
            file = interp.channels.for_io(interp, channel, false, true);
            if (file == nullptr) return stop_statement(interp);
            if (item.is_tab) {
                tab_to(*file, x);
            } else if (item.is_spc) {
                file->write_spaces(padding(saturate_to_int64(std::floor(x.number()))));
            } else {
                write_value(*file, x, using_format ? &*using_format : nullptr);
            }
        }
        if (item.separator == PrintSeparator::Comma) {
            file->write_spaces(kZoneWidth - file->column() % kZoneWidth);
        }
    }
    if (!s.trailing_separator) file->line_end();
    if (file->write_failed() && !flush_channel(interp, *file)) return stop_statement(interp);
    return false;
}

bool execute_input_file(Interpreter& interp, const InputStmt& s) {
    const int64_t channel = channel_number(evaluate(interp, s.file_number.get()));
    if (run_stopped(interp)) return true;
    FileChannel* file = interp.channels.for_io(interp, channel, true, false);
    if (file == nullptr) return stop_statement(interp);
    if (s.is_line_input) {
        if (!s.names.empty()) {
            interp.variables.assign_text(variable_id(interp, s.names[0]), file->read_line());
        }
        return false;
    }
    for (const VarRef& ref : s.names) {
        const int32_t id = variable_id(interp, ref);
        if (is_string_name(ref.name)) {
            interp.variables.assign_text(id, read_item(*file, false));
        } else {
            interp.variables.assign(id, Value::of_number(item_number(read_item(*file, true))));
        }
    }
    return false;
}

}  // namespace mirvel
