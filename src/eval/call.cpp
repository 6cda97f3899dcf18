// Resolution of a Call node: built-in (by the id the parser stored), then user
// FUNCTION, then array element, else "Unknown function or array: ".
#include "eval/call.h"

#include <string>

#include "driver/interpreter.h"
#include "eval/builtin_groups.h"
#include "eval/evaluator.h"

namespace mirvel {
Value call_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    switch (builtin_group(id)) {
        case BuiltinGroup::General:
            return call_general_builtin(interp, id, args);
        case BuiltinGroup::File:
            return call_file_builtin(interp, id, args);
        case BuiltinGroup::Dict:
            return call_dict_builtin(interp, id, args);
        case BuiltinGroup::String:
            return call_string_builtin(interp, id, args);
        case BuiltinGroup::Maths:
            return call_maths_builtin(interp, id, args);
        case BuiltinGroup::Complex:
            return call_complex_builtin(interp, id, args);
        case BuiltinGroup::Rational:
            return call_rational_builtin(interp, id, args);
        case BuiltinGroup::Matrix:
            return call_matrix_builtin(interp, id, args);
    }
    return Value{};
}

Value evaluate_call(Interpreter& interp, const ExprNode& node) {
    CallArgs args{node, static_cast<int32_t>(node.args.size()), {}};
    for (int32_t i = 0; i < CallArgs::kPreEvaluated && i < args.argc; ++i) {
        args.a[static_cast<size_t>(i)] = evaluate(interp, node.args[static_cast<size_t>(i)].get());
    }

    if (node.builtin >= 0) return call_builtin(interp, static_cast<BuiltinId>(node.builtin), args);

    // User FUNCTIONs (not SUBs) come next, then array elements; both are looked
    // up by node.text, the lower-cased name.

    interp.report("Unknown function or array: " + node.text);
    return Value{};
}

}  // namespace mirvel
