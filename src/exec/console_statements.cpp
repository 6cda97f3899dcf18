// Console statements: PRINT and its layout, the colour and screen statements,
// sound, pauses, ALERT, CLEAR and SYSTEM. INPUT is in input_statements.cpp.
#include "exec/console_statements.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "driver/interpreter.h"
#include "eval/evaluator.h"
#include "exec/assignment.h"
#include "exec/colours.h"
#include "exec/print_using.h"
#include "runtime/text.h"

namespace mirvel {
namespace {

// Print zones start every 14 columns.
constexpr int kZoneWidth = 14;
// SPC writes long runs of spaces in pieces of this size.
constexpr int64_t kSpaceChunk = 4096;

// After a stopping error a statement still completes, with the number 0 in place
// of the failed operation (a PRINT still prints), and then its list ends. Only
// SYSTEM run inside a FUNCTION cuts a statement short: the process is ending.
bool process_ending(const Interpreter& interp) {
    return interp.exit_requested();
}

int64_t rounded_down(const Value& v) {
    return saturate_to_int64(std::floor(v.number()));
}

void write_spaces(Console& console, int64_t count) {
    while (count > 0) {
        const int64_t piece = std::min(count, kSpaceChunk);
        console.write(std::string(static_cast<size_t>(piece), ' '));
        count -= piece;
    }
}

void restore_remembered_colours(Interpreter& interp) {
    interp.console().set_foreground(interp.remembered_foreground);
    interp.console().set_background(interp.remembered_background);
}

// A value on the console: through USING when there is a format, else in the
// colour of its kind; strings in the remembered colours.
void write_value(Interpreter& interp, const Value& v, UsingFormatter* using_format) {
    Console& console = interp.console();
    if (using_format != nullptr) {
        console.write(using_format->next(v));
    } else if (v.is_string()) {
        // Colour 0 would make strings invisible on the usual black background.
        const int foreground = interp.remembered_foreground == kColourBlack
                                   ? kColourWhite
                                   : interp.remembered_foreground;
        console.set_foreground(foreground);
        console.set_background(interp.remembered_background);
        console.write(v.text());
    } else {
        const std::string text = display_text(v);
        int foreground = kColourYellow;
        if (v.is_boolean()) {
            foreground = text == "true" ? kColourLightGreen : kColourLightRed;
        } else if (v.is_rational()) {
            foreground = kColourLightMagenta;
        } else if (v.is_complex()) {
            foreground = kColourLightCyan;
        }
        console.set_foreground(foreground);
        console.write(text);
    }
    restore_remembered_colours(interp);
}

// TAB(x): to column x of this line, or of the next when x is left of the cursor.
// The way there is written as spaces, so output to a file keeps its layout.
void tab_to(Console& console, const Value& x) {
    const int64_t width = std::max(1, console.width());
    int64_t column = std::max<int64_t>(1, rounded_down(x));
    if (column > width) column %= width;
    if (column == 0 || column < console.cursor_column()) console.line_end();
    write_spaces(console, column - console.cursor_column());
}

// After a comma: spaces to the next zone, or a line end when it is off the line.
void pad_to_next_zone(Console& console) {
    const int column = console.cursor_column() - 1;
    const int next = (column / kZoneWidth + 1) * kZoneWidth;
    if (next + 1 > console.width()) {
        console.line_end();
    } else {
        write_spaces(console, next - column);
    }
}

// A COLOR item sets the console only; the remembered colours stay.
void set_item_colours(Interpreter& interp, const PrintItem& item) {
    const int foreground = colour_of(evaluate(interp, item.expr.get()));
    const int background = item.second ? colour_of(evaluate(interp, item.second.get())) : -1;
    if (process_ending(interp)) return;
    interp.console().set_foreground(foreground);
    if (item.second) interp.console().set_background(background);
}

// One PRINT item; false when the process is ending.
bool print_item(Interpreter& interp, const PrintItem& item, UsingFormatter* using_format) {
    Console& console = interp.console();
    if (item.is_color) {
        set_item_colours(interp, item);
    } else if (item.is_tab) {
        const Value x = evaluate(interp, item.expr.get());
        if (process_ending(interp)) return false;
        tab_to(console, x);
    } else if (item.is_spc) {
        const Value x = evaluate(interp, item.expr.get());
        if (process_ending(interp)) return false;
        write_spaces(console, rounded_down(x));
    } else {
        const Value v = evaluate(interp, item.expr.get());
        if (process_ending(interp)) return false;
        write_value(interp, v, using_format);
    }
    if (process_ending(interp)) return false;
    if (item.separator == PrintSeparator::Comma) pad_to_next_zone(console);
    return true;
}

// The text of a value as ALERT shows it.
std::string alert_text(const Value& v) {
    return v.is_number() ? number_text(v.number()) : v.text();
}

std::string trimmed(std::string_view text) {
    return std::string(trim_spaces(text));
}

// The player for a sound file: MP3 files have their own.
std::string sound_player_for(std::string_view file) {
    constexpr std::string_view kMp3 = ".mp3";
    if (file.size() >= kMp3.size() &&
        lower_ascii(std::string(file.substr(file.size() - kMp3.size()))) == kMp3) {
        return "mpxplay";
    }
    return "wavplay";
}

}  // namespace

// ---- PRINT ----

bool execute_print(Interpreter& interp, const PrintStmt& s) {
    if (s.file_number) return execute_print_file(interp, s);
    // One formatter for the whole statement: its values take the fields in turn.
    std::optional<UsingFormatter> using_format;
    if (s.using_format) {
        const Value format = evaluate(interp, s.using_format.get());
        if (process_ending(interp)) return true;
        // An empty format is no format.
        if (!format.text().empty()) using_format.emplace(format.text());
    }
    UsingFormatter* formatter = using_format ? &*using_format : nullptr;
    for (const PrintItem& item : s.items) {
        if (!print_item(interp, item, formatter)) return true;
    }
    if (!s.trailing_separator) interp.console().line_end();
    return stopped(interp);
}

// ---- colours and the screen ----

bool execute_color(Interpreter& interp, const ColorStmt& s) {
    const int foreground = colour_of(evaluate(interp, s.foreground.get()));
    const int background = s.background ? colour_of(evaluate(interp, s.background.get())) : -1;
    if (process_ending(interp)) return true;
    interp.set_foreground(foreground);
    if (s.background) interp.set_background(background);
    return stopped(interp);
}

bool execute_locate(Interpreter& interp, const LocateStmt& s) {
    const Value row = evaluate(interp, s.row.get());
    const Value column = evaluate(interp, s.column.get());
    if (process_ending(interp)) return true;
    // A position off the screen leaves the cursor where it is (the console checks).
    const auto clamp = [](const Value& v) {
        return static_cast<int>(
            std::clamp<int64_t>(rounded_down(v), 1, std::numeric_limits<int32_t>::max()));
    };
    interp.console().locate(clamp(row), clamp(column));
    return stopped(interp);
}

bool execute_cls(Interpreter& interp) {
    if (!interp.batch_mode()) interp.console().clear_screen();
    return false;
}

// INVERSE and NORMAL change the console only: the next value printed returns to
// the remembered colours.
bool execute_inverse(Interpreter& interp) {
    if (interp.batch_mode()) return false;
    interp.console().set_foreground(kColourBlack);
    interp.console().set_background(kColourWhite);
    return false;
}

bool execute_normal(Interpreter& interp) {
    if (interp.batch_mode()) return false;
    interp.console().set_foreground(kColourWhite);
    interp.console().set_background(kColourBlack);
    return false;
}

// ---- sound ----

bool execute_beep(Interpreter& interp) {
    interp.console().bell();
    return false;
}

// The frequency is evaluated for its side effects only: the console has one tone.
bool execute_sound(Interpreter& interp, const SoundStmt& s) {
    evaluate(interp, s.frequency.get());
    const int64_t duration = rounded_down(evaluate(interp, s.duration.get()));
    if (process_ending(interp)) return true;
    if (duration >= 1) {
        interp.console().bell();
        interp.console().flush();
        interp.clock().pause_ms(duration);
    }
    return stopped(interp);
}

// The player is started directly with the file name as its one argument: no
// shell ever sees the name. A missing player or file only shows what the player
// itself prints, and its exit status is not examined.
bool execute_play_sound(Interpreter& interp, const PlaySoundStmt& s) {
    const std::string file = trimmed(evaluate(interp, s.file.get()).text());
    if (s.second) evaluate(interp, s.second.get());  // the play mode has no effect
    if (process_ending(interp)) return true;
    if (file.empty()) return stopped(interp);
    // A name starting with "-" must not reach the player as an option.
    const std::string argument = file.front() == '-' ? "./" + file : file;
    interp.console().flush();
    interp.process().run(sound_player_for(file), {argument});
    return stopped(interp);
}

// ---- pauses and ALERT ----

bool execute_sleep(Interpreter& interp, const SleepStmt& s) {
    if (s.duration) {
        const Value duration = evaluate(interp, s.duration.get());
        if (process_ending(interp)) return true;
        if (duration.number() > 0 && !interp.batch_mode()) {
            interp.console().flush();
            interp.clock().pause_ms(rounded_down(duration));
        }
        return stopped(interp);
    }
    // The key is left waiting for the next keyboard read.
    if (!interp.batch_mode()) interp.keyboard().wait_key();
    return false;
}

bool execute_alert(Interpreter& interp, const AlertStmt& s) {
    const std::string text = alert_text(evaluate(interp, s.message.get()));
    if (process_ending(interp)) return true;
    Console& console = interp.console();
    if (interp.batch_mode()) {
        console.write_line("[ALERTA] " + text);
        return stopped(interp);
    }
    console.bell();
    console.line_end();
    console.set_foreground(kColourWhite);
    console.set_background(kColourRed);
    console.write(" [!] ALERTA: " + text + " ");
    // Back to white on black before the line end: a terminal that scrolls would
    // otherwise paint the whole new line red.
    console.set_foreground(kColourWhite);
    console.set_background(kColourBlack);
    console.line_end();
    console.write_line(" (Pulsa una tecla para continuar...)");
    Keyboard& keyboard = interp.keyboard();
    keyboard.wait_key();
    keyboard.poll();  // the key answers the alert; it does not reach the next INPUT
    return stopped(interp);
}

// ---- CLEAR and SYSTEM ----

// Labels, procedures, TYPE definitions, the DATA list and its read position and
// the loop stacks are not run tables: they stay.
void clear_run_tables(Interpreter& interp) {
    interp.variables.clear();
    interp.type_instances.clear();
    interp.string_decls.clear();
    interp.arrays.clear();
    interp.dictionaries.clear();
    interp.channels.close_all(interp);
}

bool execute_clear(Interpreter& interp) {
    clear_run_tables(interp);
    return false;
}

bool execute_system(Interpreter& interp, const SystemStmt& s) {
    int code = 0;
    if (s.exit_code)
        code = saturate_to_int32(std::floor(evaluate(interp, s.exit_code.get()).number()));
    interp.channels.close_all(interp);
    interp.console().flush();
    interp.request_exit(code);
    interp.stop();
    return true;
}

}  // namespace mirvel
