// The dictionary built-ins: dlen, dhas (keyexists), dget and dget$.
#include <string>

#include "driver/interpreter.h"
#include "eval/arguments.h"
#include "eval/builtin_groups.h"
#include "runtime/dictionaries.h"

namespace mirvel {
namespace {

// The stored text under the call's key (second argument), or nullptr when the
// dictionary is undefined or the key absent. Never reports.
const std::string* stored_entry(Interpreter& interp, const CallArgs& args) {
    const int32_t index = interp.dictionaries.find(object_name(args, 0));
    if (index < 0) return nullptr;
    std::string scratch;
    return interp.dictionaries.at(index).table.find(dict_key_text(args.a[1], scratch));
}

Value dlen(Interpreter& interp, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return Value{};
    const std::string name = object_name(args, 0);
    const int32_t index = interp.dictionaries.find(name);
    if (index < 0) {
        interp.report("Dictionary not defined in DLEN: " + name);
        return Value{};
    }
    return Value::of_number(interp.dictionaries.at(index).table.used());
}

Value dhas(Interpreter& interp, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return Value::of_boolean(false);
    return Value::of_boolean(stored_entry(interp, args) != nullptr);
}

// A stored "true" or "false" reads back as the boolean, as a variable holding
// it does; rational and complex forms as their kinds; anything else as its
// number (0 for a text that is not one).
Value dget(Interpreter& interp, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return Value{};
    if (const std::string* text = stored_entry(interp, args))
        return value_from_stored_text(*text, false, nullptr);
    return args.has(2) ? Value::of_number(args.a[2].number()) : Value{};
}

// Rational and complex entries give their display texts ("3/4", "3 + 4i");
// every other entry its stored text as it is.
Value dget_text(Interpreter& interp, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return Value::of_string({});
    if (const std::string* text = stored_entry(interp, args)) {
        if (text->starts_with("RAT:") || text->starts_with("CPLX:")) {
            const Value v = value_from_stored_text(*text, false, nullptr);
            if (v.is_rational() || v.is_complex()) return Value::of_string(display_text(v));
        }
        return Value::of_string(*text);
    }
    return Value::of_string(args.has(2) ? args.a[2].text() : std::string());
}

}  // namespace

Value call_dict_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    if (id == BuiltinId::Dlen) return dlen(interp, args);
    if (id == BuiltinId::Dhas || id == BuiltinId::Keyexists) return dhas(interp, args);
    if (id == BuiltinId::Dget) return dget(interp, args);
    if (id == BuiltinId::DgetS) return dget_text(interp, args);
    return neutral_result(id);  // only the names above belong to this group
}

}  // namespace mirvel
