// The file functions: eof, lof, loc (also tell and seek), freefile, fileexists.
// A failing check prints its message and the function yields its neutral
// result: eof true, the others 0.
#include <cmath>

#include "driver/interpreter.h"
#include "eval/builtin_groups.h"
#include "runtime/text.h"

namespace mirvel {
namespace {

int64_t channel_number(const Value& v) {
    return saturate_to_int64(std::floor(v.number()));
}

// The channel named by the first argument, checked for neither reading nor
// writing; nullptr after the message.
FileChannel* channel_argument(Interpreter& interp, const CallArgs& args) {
    return interp.channels.for_io(interp, channel_number(args.a[0]), false, false);
}

}  // namespace

Value call_file_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    if (id == BuiltinId::Freefile) {
        return Value::of_number(static_cast<double>(interp.channels.lowest_free(interp)));
    }
    // Without its argument a function does nothing.
    if (!args.has(0)) {
        if (id == BuiltinId::Eof || id == BuiltinId::Fileexists) return Value::of_boolean(false);
        return Value::of_number(0);
    }
    if (id == BuiltinId::Fileexists) {
        // An empty name is answered without asking the file system.
        const std::string name(trim_spaces(args.a[0].text()));
        return Value::of_boolean(!name.empty() && file_readable(name));
    }
    FileChannel* file = channel_argument(interp, args);
    if (id == BuiltinId::Eof) return Value::of_boolean(file == nullptr || file->at_end());
    if (file == nullptr) return Value::of_number(0);
    if (id == BuiltinId::Lof) return Value::of_number(static_cast<double>(file->length()));
    // loc, tell and seek
    return Value::of_number(static_cast<double>(ChannelTable::script_position(*file)));
}

}  // namespace mirvel
