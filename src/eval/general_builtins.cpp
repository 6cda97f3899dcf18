// The general built-ins: IIF, the aggregates MIN, MAX, SUM and AVG, the array
// queries UBOUND, LBOUND, EMPTY and FIND, the conversions VAL, CNUM, STR$, CHR$,
// ASC, BIN$, HEX$ and OCT$, RND, the clock (DATE$, TIME$, TIMER) and INKEY$.
//
// Each function has one entry in a table indexed by BuiltinId; a static check
// makes sure every general name in builtins.def has one.
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "driver/interpreter.h"
#include "eval/arguments.h"
#include "eval/builtin_groups.h"
#include "eval/evaluator.h"
#include "eval/string_builtins.h"

namespace mirvel {
namespace {

using GeneralFunction = Value (*)(Interpreter&, BuiltinId, const CallArgs&);

const Value& a1(const CallArgs& args) {
    return args.a[0];
}
const Value& a2(const CallArgs& args) {
    return args.a[1];
}
const Value& a3(const CallArgs& args) {
    return args.a[2];
}

Value empty_text() {
    return Value::of_string({});
}

// ---- logic ----

// Every argument has already been evaluated: IIF is not lazy.
Value iif(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 3)) {
        interp.report("IIF requires 3 arguments: iif(condition, true_part, false_part)");
        return Value{};
    }
    return condition_truth(a1(args)) ? a2(args) : a3(args);
}

// ---- aggregates ----

// MIN takes the candidate unless it is greater than or equal to the running
// result, so a NaN on either side makes it take the candidate; MAX takes only
// a strictly larger candidate, so a NaN never enters (and a NaN first stays).
// Ties keep the earlier value.
double pick(BuiltinId id, double running, double candidate) {
    if (id == BuiltinId::Max) return candidate > running ? candidate : running;
    return !(candidate >= running) ? candidate : running;
}

// The numeric array a lone string argument names, or nullptr: a bare name is
// a scalar, so the aggregates take an array only as SUM(v()) or SUM("v").
const ArrayRecord* aggregate_array(Interpreter& interp, const CallArgs& args) {
    if (args.argc != 1 || !a1(args).is_string()) return nullptr;
    const ArrayRecord* array = interp.arrays.find_array(a1(args).text());
    if (array == nullptr || array->isString || array->numbers.empty()) return nullptr;
    return array;
}

bool names_an_array(const CallArgs& args) {
    return args.argc == 1 && a1(args).is_string();
}

Value min_max(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    if (names_an_array(args)) {
        const ArrayRecord* array = aggregate_array(interp, args);
        if (array == nullptr) return Value{};
        double result = array->numbers.front();
        for (double x : array->numbers) result = pick(id, result, x);
        return Value::of_number(result);
    }
    if (args.argc < 1) return Value{};
    double result = a1(args).number();
    for (int32_t i = 1; i < args.argc; ++i) {
        result = pick(id, result, argument_value(interp, args, i).number());
    }
    return Value::of_number(result);
}

Value sum_avg(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    double total = 0.0;
    int64_t count = 0;
    if (names_an_array(args)) {
        if (const ArrayRecord* array = aggregate_array(interp, args)) {
            for (double x : array->numbers) total += x;
            count = static_cast<int64_t>(array->numbers.size());
        }
    } else {
        for (int32_t i = 0; i < args.argc; ++i) total += argument_value(interp, args, i).number();
        count = args.argc;
    }
    if (id == BuiltinId::Sum) return Value::of_number(total);
    return Value::of_number(count < 1 ? 0.0 : total / static_cast<double>(count));
}

// ---- array queries ----

Value bound(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return Value{};
    const bool upper = id == BuiltinId::Ubound;
    const std::string_view function = upper ? "UBOUND" : "LBOUND";
    const std::string name = object_name(args, 0);
    const ArrayRecord* array = interp.arrays.find_array(name);
    if (array == nullptr) {
        interp.report("Array not found in " + std::string(function) + ": " + name);
        return Value{};
    }
    const int32_t dim = integer_argument_or(args, 1, 1);
    if (dim == 1) return Value::of_number(upper ? array->upper1 : array->lower1);
    if (dim == 2 && array->dims == 2)
        return Value::of_number(upper ? array->upper2 : array->lower2);
    interp.report("Invalid dimension in " + std::string(function) + ": " + signed_int_text(dim));
    return Value{};
}

Value empty(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return Value::of_boolean(true);
    if (const ArrayRecord* array = interp.arrays.find_array(object_name(args, 0))) {
        return Value::of_boolean(array->upper1 < array->lower1);
    }
    const Value& x = a1(args);
    if (x.is_number()) return Value::of_boolean(x.number() == 0.0 || std::isnan(x.number()));
    return Value::of_boolean(x.text().empty());
}

// Elements compare as "=" does: texts exactly, numbers by value, so a NaN
// never matches, not even a NaN.
Value find(Interpreter& interp, BuiltinId, const CallArgs& args) {
    const Value not_found = Value::of_number(-1);
    if (!needs_arguments(args, 2)) return not_found;
    const ArrayRecord* array = interp.arrays.find_array(object_name(args, 0));
    if (array == nullptr || array->dims != 1 || !array->has_elements()) return not_found;
    const auto found_at = [&](size_t offset) {
        return Value::of_number(
            static_cast<double>(int64_t{array->lower1} + static_cast<int64_t>(offset)));
    };
    if (array->isString) {
        for (size_t i = 0; i < array->strings.size(); ++i) {
            if (array->strings[i] == a2(args).text()) return found_at(i);
        }
    } else {
        for (size_t i = 0; i < array->numbers.size(); ++i) {
            if (array->numbers[i] == a2(args).number()) return found_at(i);
        }
    }
    return not_found;
}

// ---- conversions ----

Value val(Interpreter&, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return Value{};
    const Value& x = a1(args);
    return Value::of_number(x.is_number() ? x.number() : parse_number(x.text()));
}

Value str(Interpreter&, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return empty_text();
    return Value::of_string(number_text(a1(args).number()));
}

Value chr(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return empty_text();
    const int32_t code = integer_argument(a1(args));
    if (code < 0 || code > 255) {
        interp.report("Illegal function call in CHR$ (0..255)");
        return empty_text();
    }
    return Value::of_string(std::string(1, static_cast<char>(code)));
}

Value asc(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return Value{};
    // A number has no text, so ASC(65) is as empty as ASC("").
    const std::string& text = args.text(0);
    if (text.empty()) {
        interp.report("Illegal function call in ASC (empty string)");
        return Value{};
    }
    return Value::of_number(static_cast<unsigned char>(text.front()));
}

// Bits per digit: 1 for BIN$, 3 for OCT$, 4 for HEX$ (with or without "$").
int digit_bits(BuiltinId id) {
    if (id == BuiltinId::BinS || id == BuiltinId::Bin) return 1;
    if (id == BuiltinId::OctS || id == BuiltinId::Oct) return 3;
    return 4;
}

// The function's name as a message shows it ("HEX$").
std::string upper_name(BuiltinId id) {
    std::string name(builtin_name(id));
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

// The two's complement pattern of the nearest integer (ties to even), so a
// negative number shows all 64 bits; numbers past the 64-bit range saturate.
Value digits(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return empty_text();
    const int bits = digit_bits(id);
    const auto pattern =
        static_cast<uint64_t>(saturate_to_int64(std::nearbyint(a1(args).number())));
    const uint64_t mask = (uint64_t{1} << bits) - 1;

    std::string text;
    for (uint64_t rest = pattern; rest != 0 || text.empty(); rest >>= bits) {
        text.insert(text.begin(), "0123456789ABCDEF"[rest & mask]);
    }
    const int32_t width = integer_argument_or(args, 1, 0);
    if (width <= 0) return Value::of_string(std::move(text));
    if (static_cast<size_t>(width) > interp.text_limit()) {
        interp.report("String too long in " + upper_name(id));
        return empty_text();
    }
    const auto wanted = static_cast<size_t>(width);
    if (wanted <= text.size()) return Value::of_string(text.substr(text.size() - wanted));
    return Value::of_string(std::string(wanted - text.size(), '0') + text);
}

// ---- random numbers and the clock ----

// A negative seed (or a NaN) restarts the sequence; -1 asks for a fresh one.
Value rnd(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (args.has(0)) {
        const double x = a1(args).number();
        if (x == -1.0) {
            interp.random().seed(interp.clock().now_seconds());
        } else if (x < 0.0 || std::isnan(x)) {
            interp.random().seed(x);
        }
    }
    return Value::of_number(interp.random().next());
}

// DATE$(), TIME$() and TIMER() are the named constants of the same names; the
// evaluator owns how those are made.
Value named_constant(Interpreter& interp, ConstantId id) {
    ExprNode constant;
    constant.kind = ExprKind::Name;
    constant.constant = id;
    return evaluate(interp, &constant);
}

Value clock_value(Interpreter& interp, BuiltinId id, const CallArgs&) {
    if (id == BuiltinId::DateS) return named_constant(interp, ConstantId::Date);
    if (id == BuiltinId::TimeS) return named_constant(interp, ConstantId::Time);
    return named_constant(interp, ConstantId::Timer);
}

// ---- keys ----

struct KeyName {
    unsigned char code;
    std::string_view name;
};

// Extended keys, by the scan code after their lead byte 0 or 255.
constexpr std::array<KeyName, 10> kExtendedKeyNames{{
    {72, "up"},
    {80, "down"},
    {75, "left"},
    {77, "right"},
    {71, "home"},
    {79, "end"},
    {73, "pgup"},
    {81, "pgdn"},
    {83, "del"},
    {82, "ins"},
}};

// Ordinary keys with a name, by their one character.
constexpr std::array<KeyName, 4> kControlKeyNames{{
    {27, "esc"},
    {13, "enter"},
    {8, "backspace"},
    {9, "tab"},
}};

std::string name_of_key(std::string key) {
    if (key.empty()) return key;
    const auto first = static_cast<unsigned char>(key[0]);
    const bool extended = key.size() == 2 && (first == 0 || first == 255);
    const auto code = static_cast<unsigned char>(extended ? key[1] : key[0]);
    for (const KeyName& k : extended ? std::span<const KeyName>(kExtendedKeyNames)
                                     : std::span<const KeyName>(kControlKeyNames)) {
        if (k.code == code) return std::string(k.name);
    }
    return key;
}

constexpr int64_t kInkeyPollPauseMs = 1;  // between polls while INKEY$ waits

// In batch mode nobody is at the keyboard: the answer is Enter, at once.
Value inkey(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (interp.batch_mode()) return Value::of_string("enter");
    Clock& clock = interp.clock();
    const double start = clock.now_seconds();
    std::string key = interp.keyboard().poll();
    const double timeout = args.has(0) ? a1(args).number() : 0.0;
    if (timeout > 0.0) {
        while (key.empty() && clock.now_seconds() - start < timeout) {
            clock.pause_ms(kInkeyPollPauseMs);
            key = interp.keyboard().poll();
        }
    }
    return Value::of_string(name_of_key(std::move(key)));
}

// ---- the table ----

struct GeneralEntry {
    BuiltinId id;
    GeneralFunction function;
};

constexpr std::array kGeneralEntries{
    GeneralEntry{BuiltinId::Iif, iif},           GeneralEntry{BuiltinId::Min, min_max},
    GeneralEntry{BuiltinId::Max, min_max},       GeneralEntry{BuiltinId::Sum, sum_avg},
    GeneralEntry{BuiltinId::Avg, sum_avg},       GeneralEntry{BuiltinId::Ubound, bound},
    GeneralEntry{BuiltinId::Lbound, bound},      GeneralEntry{BuiltinId::Empty, empty},
    GeneralEntry{BuiltinId::Find, find},         GeneralEntry{BuiltinId::Val, val},
    GeneralEntry{BuiltinId::Cnum, val},          GeneralEntry{BuiltinId::StrS, str},
    GeneralEntry{BuiltinId::ChrS, chr},          GeneralEntry{BuiltinId::Asc, asc},
    GeneralEntry{BuiltinId::BinS, digits},       GeneralEntry{BuiltinId::Bin, digits},
    GeneralEntry{BuiltinId::HexS, digits},       GeneralEntry{BuiltinId::Hex, digits},
    GeneralEntry{BuiltinId::OctS, digits},       GeneralEntry{BuiltinId::Oct, digits},
    GeneralEntry{BuiltinId::Rnd, rnd},           GeneralEntry{BuiltinId::DateS, clock_value},
    GeneralEntry{BuiltinId::TimeS, clock_value}, GeneralEntry{BuiltinId::Timer, clock_value},
    GeneralEntry{BuiltinId::InkeyS, inkey},      GeneralEntry{BuiltinId::Inkey, inkey},
};

constexpr std::array<GeneralFunction, kBuiltinCount> kGeneralById = [] {
    std::array<GeneralFunction, kBuiltinCount> table{};
    for (const GeneralEntry& e : kGeneralEntries) table[static_cast<size_t>(e.id)] = e.function;
    return table;
}();

// Every name builtins.def puts in the general group has its function here.
constexpr bool every_general_builtin_has_a_function() {
#define MIRVEL_BUILTIN(id, name, group)                                \
    if (BuiltinGroup::group == BuiltinGroup::General &&                \
        kGeneralById[static_cast<size_t>(BuiltinId::id)] == nullptr) { \
        return false;                                                  \
    }
#include "eval/builtins.def"
#undef MIRVEL_BUILTIN
    return true;
}
static_assert(every_general_builtin_has_a_function(), "a general built-in has no function");

}  // namespace

Value call_general_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    const GeneralFunction function = kGeneralById[static_cast<size_t>(id)];
    if (function == nullptr) return neutral_result(id);
    return function(interp, id, args);
}

}  // namespace mirvel
