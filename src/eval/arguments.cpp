// Argument readers shared by every built-in.
#include "eval/arguments.h"

#include <cassert>
#include <cmath>

#include "eval/evaluator.h"

namespace mirvel {

// The floor rounds toward minus infinity before the narrowing, so 2.7 gives 2 and -2.5 gives -3.
int32_t integer_argument(const Value& v) {
    return saturate_to_int32(std::floor(v.number()));
}

int32_t integer_argument_or(const CallArgs& args, int32_t index, int32_t absent) {
    assert(index < CallArgs::kPreEvaluated && "later arguments go through argument_value");
    // With assertions off, an index of three or more still returns `absent` instead of reading
    // past the three pre-evaluated slots.
    if (!args.has(index) || index >= CallArgs::kPreEvaluated) return absent;
    return integer_argument(args.a[static_cast<size_t>(index)]);
}

// A plain Name argument gives its written text without evaluating anything; any other argument
// among the first three gives the text of its already computed value.
std::string object_name(const CallArgs& args, int32_t index) {
    if (!args.has(index)) return {};
    const ExprNode* node = args.node.args[static_cast<size_t>(index)].get();
    if (node != nullptr && node->kind == ExprKind::Name) return node->text;
    if (index < CallArgs::kPreEvaluated) return args.a[static_cast<size_t>(index)].text();
    return {};
}

std::string object_name(Interpreter& interp, const CallArgs& args, int32_t index) {
    if (index < CallArgs::kPreEvaluated) return object_name(args, index);
    if (!args.has(index)) return {};
    const ExprNode* node = args.node.args[static_cast<size_t>(index)].get();
    if (node != nullptr && node->kind == ExprKind::Name) return node->text;
    // A non-Name argument past the first three is evaluated here, so its effects happen on each
    // call to this function.
    return evaluate(interp, node).text();
}

Value argument_value(Interpreter& interp, const CallArgs& args, int32_t index) {
    if (!args.has(index)) return Value{};
    if (index < CallArgs::kPreEvaluated) return args.a[static_cast<size_t>(index)];
    return evaluate(interp, args.node.args[static_cast<size_t>(index)].get());
}

}  // namespace mirvel
