// The string built-ins: length, slicing, searching, replacing, words, JOIN$,
// FORMAT$, case and space handling, repetition and BASE$.
//
// Texts are byte strings and positions count from 1. Every function reads texts
// from its arguments' `text` (a number's is empty) and counts through
// integer_argument. Results are built directly from the argument texts, never
// from an intermediate copy: MID$, INSTR and LEN run in the hottest loops.
#include "eval/string_builtins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "driver/interpreter.h"
#include "eval/arguments.h"
#include "eval/builtin_groups.h"
#include "numeric/format_number.h"

namespace mirvel {
namespace {

using StringBuiltin = Value (*)(Interpreter&, BuiltinId, const CallArgs&);

constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int32_t kMinBase = 2;
constexpr int32_t kMaxBase = 36;

const std::string& text_of(const CallArgs& args, int32_t index) {
    return args.text(index);
}

Value number_result(int64_t n) {
    return Value::of_number(static_cast<double>(n));
}

Value empty_text() {
    return Value::of_string(std::string());
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Upper-case name of the function for messages ("STRING$").
std::string upper_name(BuiltinId id) {
    std::string name(builtin_name(id));
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

// Whether a result of `bytes` may be built; reports when it may not.
bool fits(Interpreter& interp, BuiltinId id, uint64_t bytes) {
    if (bytes <= interp.text_limit()) return true;
    interp.report("String too long in " + upper_name(id));
    return false;
}

// ---- length and slices ----

Value len_of(Interpreter&, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return Value{};
    return number_result(static_cast<int64_t>(text_of(args, 0).size()));
}

Value left_of(Interpreter&, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return empty_text();
    const std::string& s = text_of(args, 0);
    const int32_t n = integer_argument(args.a[1]);
    if (n <= 0 || s.empty()) return empty_text();
    return Value::of_chars(std::string_view(s).substr(0, static_cast<size_t>(n)));
}

Value right_of(Interpreter&, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return empty_text();
    const std::string& s = text_of(args, 0);
    const int32_t n = integer_argument(args.a[1]);
    if (n <= 0 || s.empty()) return empty_text();
    const size_t count = std::min(s.size(), static_cast<size_t>(n));
    return Value::of_chars(std::string_view(s).substr(s.size() - count));
}

// MID$(s, start [, count]): a negative or absent count runs to the end.
Value mid_of(Interpreter&, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return empty_text();
    const std::string& s = text_of(args, 0);
    const int32_t start = integer_argument(args.a[1]);
    const int32_t count = integer_argument_or(args, 2, -1);
    if (s.empty() || start < 1 || static_cast<size_t>(start) > s.size() || count == 0) {
        return empty_text();
    }
    const size_t from = static_cast<size_t>(start) - 1;
    if (count < 0) return Value::of_chars(std::string_view(s).substr(from));
    return Value::of_chars(std::string_view(s).substr(from, static_cast<size_t>(count)));
}

// SLICE$(s, start [, end]): 0-based offsets where 1 and 0 both mean the first
// byte and negative positions count from the end (-1 is the last byte as a
// start, the very end as an end).
Value slice_of(Interpreter&, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return empty_text();
    const std::string& s = text_of(args, 0);
    const auto n = static_cast<int64_t>(s.size());
    const int64_t b = integer_argument(args.a[1]);
    int64_t from = b >= 1 ? b - 1 : b;
    int64_t to = n;
    if (args.has(2)) {
        const int64_t c = integer_argument(args.a[2]);
        to = c >= 0 ? c : n + c + 1;
    }
    if (n == 0) return empty_text();
    if (from < 0) from = std::max<int64_t>(from + n, 0);
    if (from >= n || to <= from) return empty_text();
    to = std::min(to, n);
    return Value::of_chars(
        std::string_view(s).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

// ---- replacing, words, joining ----

// Every occurrence of `find`, searched left to right without overlap; the
// inserted text is never searched again. Sized first so it is built in one go.
Value replace_in(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    if (!needs_arguments(args, 3)) return empty_text();
    const std::string& s = text_of(args, 0);
    const std::string& find = text_of(args, 1);
    const std::string& with = text_of(args, 2);
    if (s.empty() || find.empty()) return Value::of_chars(s);
    uint64_t occurrences = 0;
    for (size_t at = s.find(find); at != std::string::npos; at = s.find(find, at + find.size())) {
        ++occurrences;
    }
    if (occurrences == 0) return Value::of_chars(s);
    const uint64_t bytes = s.size() - occurrences * find.size() + occurrences * with.size();
    if (!fits(interp, id, bytes)) return empty_text();
    std::string out;
    out.reserve(static_cast<size_t>(bytes));
    size_t from = 0;
    for (size_t at = s.find(find); at != std::string::npos; at = s.find(find, from)) {
        out.append(s, from, at - from);
        out += with;
        from = at + find.size();
    }
    out.append(s, from, std::string::npos);
    return Value::of_string(std::move(out));
}

// The n-th run of bytes other than spaces and tabs; blanks only separate.
std::string_view nth_word(std::string_view s, int32_t n) {
    int32_t seen = 0;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && is_blank(s[i])) ++i;
        if (i == s.size()) break;
        const size_t start = i;
        while (i < s.size() && !is_blank(s[i])) ++i;
        if (++seen == n) return s.substr(start, i - start);
    }
    return {};
}

// The n-th field between separators; fields may be empty.
std::string_view nth_field(std::string_view s, int32_t n, std::string_view separator) {
    size_t start = 0;
    for (int32_t field = 1;; ++field) {
        const size_t found = s.find(separator, start);
        if (field == n) {
            return found == std::string_view::npos ? s.substr(start)
                                                   : s.substr(start, found - start);
        }
        if (found == std::string_view::npos) return {};
        start = found + separator.size();
    }
}

// WORD$ and TOKEN$(s, n [, separator]); an absent or empty separator is one space.
Value word_of(Interpreter&, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return empty_text();
    const std::string& s = text_of(args, 0);
    const int32_t n = integer_argument(args.a[1]);
    std::string_view separator = " ";
    if (args.has(2) && !text_of(args, 2).empty()) separator = text_of(args, 2);
    if (n < 1 || s.empty()) return empty_text();
    const std::string_view piece = separator == " " ? nth_word(s, n) : nth_field(s, n, separator);
    return Value::of_string(std::string(piece));
}

// JOIN$(array [, separator]): numeric elements as their number text.
Value join_of(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return empty_text();
    const std::string name = object_name(args, 0);
    const std::string_view separator =
        args.has(1) ? std::string_view(text_of(args, 1)) : std::string_view();
    const ArrayRecord* array = interp.arrays.find_array(name);
    if (array == nullptr || array->dims != 1) {
        interp.report("Expected 1D array in JOIN$: " + name);
        return empty_text();
    }
    const int64_t count = array->element_count();
    const size_t stored = array->isString ? array->strings.size() : array->numbers.size();
    if (count <= 0 || stored < static_cast<size_t>(count)) return empty_text();
    std::string out;
    for (int64_t k = 0; k < count; ++k) {
        const auto at = static_cast<size_t>(k);
        if (k > 0) out += separator;
        if (array->isString) {
            out += array->strings[at];
        } else {
            out += number_text(array->numbers[at]);
        }
        if (!fits(interp, id, out.size())) return empty_text();
    }
    return Value::of_string(std::move(out));
}

// FORMAT$(x, pattern): a string x comes back unchanged; any numeric kind is
// formatted from its `number`.
Value format_of(Interpreter&, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return empty_text();
    if (args.a[0].is_string()) return args.a[0];
    return Value::of_string(format_number_pattern(args.a[0].number(), text_of(args, 1)));
}

// ---- searching ----

// 1-based position of the first `find` at or after `start`, or 0.
int64_t find_from(std::string_view s, std::string_view find, int32_t start) {
    if (s.empty() || find.empty() || static_cast<size_t>(start) > s.size() ||
        find.size() > s.size()) {
        return 0;
    }
    const size_t at = s.find(find, static_cast<size_t>(start) - 1);
    return at == std::string_view::npos ? 0 : static_cast<int64_t>(at) + 1;
}

// INSTR([start,] s, find): the three-argument form puts the start first.
Value instr_of(Interpreter&, BuiltinId, const CallArgs& args) {
    if (args.argc >= 3) {
        const int32_t start = integer_argument(args.a[0]);
        if (start < 1) return Value{};
        return number_result(find_from(text_of(args, 1), text_of(args, 2), start));
    }
    if (args.argc == 2) return number_result(find_from(text_of(args, 0), text_of(args, 1), 1));
    return Value{};
}

// RINSTR and INSTRREV(s, find [, start]): the last occurrence that begins at
// or before start (or anywhere, when start is absent or out of range).
Value rinstr_of(Interpreter&, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return Value{};
    const std::string& s = text_of(args, 0);
    const std::string& find = text_of(args, 1);
    const auto n = static_cast<int64_t>(s.size());
    const auto m = static_cast<int64_t>(find.size());
    if (n == 0 || m == 0 || m > n) return Value{};
    int64_t highest = n - m + 1;
    const int32_t start = integer_argument_or(args, 2, 0);
    if (start > 0 && start < highest) highest = start;
    const size_t at = s.rfind(find, static_cast<size_t>(highest - 1));
    return at == std::string::npos ? Value{} : number_result(static_cast<int64_t>(at) + 1);
}

// ---- case and spaces ----

// Only A to Z and a to z change; other bytes, those above 127 included, stay.
Value ucase_of(Interpreter&, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return empty_text();
    std::string out = text_of(args, 0);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return Value::of_string(std::move(out));
}

Value lcase_of(Interpreter&, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return empty_text();
    std::string out = text_of(args, 0);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return Value::of_string(std::move(out));
}

// Trimming removes the space character only; tabs stay.
Value trimmed(const CallArgs& args, bool leading, bool trailing) {
    if (!needs_arguments(args, 1)) return empty_text();
    const std::string& s = text_of(args, 0);
    size_t first = 0;
    size_t last = s.size();
    if (leading) {
        while (first < last && s[first] == ' ') ++first;
    }
    if (trailing) {
        while (last > first && s[last - 1] == ' ') --last;
    }
    return Value::of_chars(std::string_view(s).substr(first, last - first));
}

Value trim_of(Interpreter&, BuiltinId, const CallArgs& args) {
    return trimmed(args, true, true);
}
Value ltrim_of(Interpreter&, BuiltinId, const CallArgs& args) {
    return trimmed(args, true, false);
}
Value rtrim_of(Interpreter&, BuiltinId, const CallArgs& args) {
    return trimmed(args, false, true);
}

// ---- repetition and BASE$ ----

// STRING$(n, ch): a numeric ch is a character code (outside 0..255 gives
// nothing, silently); a string ch repeats whole.
Value string_of(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return empty_text();
    const int32_t n = integer_argument(args.a[0]);
    std::string code;
    const std::string* unit = &text_of(args, 1);
    if (args.a[1].is_number()) {
        const int32_t k = integer_argument(args.a[1]);
        if (k >= 0 && k <= 255) code.assign(1, static_cast<char>(static_cast<unsigned char>(k)));
        unit = &code;
    }
    if (n < 1 || unit->empty()) return empty_text();
    if (!fits(interp, id, static_cast<uint64_t>(n) * unit->size())) return empty_text();
    if (unit->size() == 1) return Value::of_string(std::string(static_cast<size_t>(n), (*unit)[0]));
    std::string out;
    out.reserve(static_cast<size_t>(n) * unit->size());
    for (int32_t k = 0; k < n; ++k) out += *unit;
    return Value::of_string(std::move(out));
}

// SPACE$ and SPC$(n).
Value space_of(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return empty_text();
    const int32_t n = integer_argument(args.a[0]);
    if (n < 1 || !fits(interp, id, static_cast<uint64_t>(n))) return empty_text();
    return Value::of_string(std::string(static_cast<size_t>(n), ' '));
}

// BASE$(x, base [, width]): x truncated toward zero (saturating at the 64-bit
// range); width counts digits only, the minus sign goes in front of the zeros.
Value base_of(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return empty_text();
    const int32_t base = integer_argument(args.a[1]);
    if (base < kMinBase || base > kMaxBase) {
        interp.report("Base out of range in BASE$ (must be 2..36)");
        return empty_text();
    }
    const int64_t v = saturate_to_int64(std::trunc(args.a[0].number()));
    const bool negative = v < 0;
    // Unsigned negation keeps the lowest 64-bit value exact.
    uint64_t magnitude =
        negative ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::array<char, 64> digits{};  // base 2 needs at most 64
    size_t used = 0;
    do {
        digits[digits.size() - 1 - used] = kDigits[magnitude % static_cast<uint64_t>(base)];
        magnitude /= static_cast<uint64_t>(base);
        ++used;
    } while (magnitude != 0);
    const int32_t width = integer_argument_or(args, 2, 0);
    const size_t zeros =
        width > 0 && static_cast<size_t>(width) > used ? static_cast<size_t>(width) - used : 0;
    if (!fits(interp, id, uint64_t{negative} + zeros + used)) return empty_text();
    std::string out;
    out.reserve((negative ? 1 : 0) + zeros + used);
    if (negative) out += '-';
    out.append(zeros, '0');
    out.append(digits.data() + digits.size() - used, used);
    return Value::of_string(std::move(out));
}

// ---- the table ----

struct Entry {
    BuiltinId id;
    StringBuiltin run;
};

constexpr std::array kStringBuiltins{
    Entry{BuiltinId::Len, len_of},         Entry{BuiltinId::LeftS, left_of},
    Entry{BuiltinId::RightS, right_of},    Entry{BuiltinId::MidS, mid_of},
    Entry{BuiltinId::SliceS, slice_of},    Entry{BuiltinId::ReplaceS, replace_in},
    Entry{BuiltinId::WordS, word_of},      Entry{BuiltinId::TokenS, word_of},
    Entry{BuiltinId::JoinS, join_of},      Entry{BuiltinId::FormatS, format_of},
    Entry{BuiltinId::Instr, instr_of},     Entry{BuiltinId::Rinstr, rinstr_of},
    Entry{BuiltinId::Instrrev, rinstr_of}, Entry{BuiltinId::UcaseS, ucase_of},
    Entry{BuiltinId::LcaseS, lcase_of},    Entry{BuiltinId::TrimS, trim_of},
    Entry{BuiltinId::LtrimS, ltrim_of},    Entry{BuiltinId::RtrimS, rtrim_of},
    Entry{BuiltinId::StringS, string_of},  Entry{BuiltinId::SpaceS, space_of},
    Entry{BuiltinId::SpcS, space_of},      Entry{BuiltinId::BaseS, base_of},
};

// Handler per built-in id (null outside the String group), for a direct jump.
constexpr std::array<StringBuiltin, kBuiltinCount> kById = [] {
    std::array<StringBuiltin, kBuiltinCount> table{};
    for (const Entry& e : kStringBuiltins) table[static_cast<size_t>(e.id)] = e.run;
    return table;
}();

// The String group as builtins.def declares it: every member needs a handler.
constexpr std::array<bool, kBuiltinCount> kInStringGroup{{
#define MIRVEL_BUILTIN(id, name, group) BuiltinGroup::group == BuiltinGroup::String,
#include "eval/builtins.def"
#undef MIRVEL_BUILTIN
}};

constexpr bool every_string_builtin_has_a_handler() {
    for (size_t i = 0; i < kById.size(); ++i) {
        if (kInStringGroup[i] != (kById[i] != nullptr)) return false;
    }
    return true;
}
static_assert(every_string_builtin_has_a_handler(),
              "kStringBuiltins and the String group of builtins.def disagree");

}  // namespace

Value call_string_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    const StringBuiltin run = kById[static_cast<size_t>(id)];
    if (run == nullptr) return neutral_result(id);  // not a string built-in
    return run(interp, id, args);
}

}  // namespace mirvel
