// READ and RESTORE over the DataList, the DATA items evaluated before the run.
// (DATA itself does nothing when it runs.)
#include <charconv>
#include <string>

#include "driver/interpreter.h"
#include "eval/evaluator.h"
#include "exec/assignment.h"
#include "exec/statements.h"
#include "numeric/rational.h"

namespace mirvel {
namespace {

// The number a numeric array element takes from an item: 0 for a string, the
// real part of a complex value, the quotient of a rational, 1 or 0 for a boolean.
double item_number(const Value& item) {
    if (item.is_rational()) return rational_value(Rational{item.rat_num(), item.rat_den()});
    return item.is_number() ? item.number() : 0.0;
}

// READ into an element: a(i) or m(i, j). True when the statement has stopped.
bool read_into_element(Interpreter& interp, const ReadTarget& t, const Value& item) {
    const std::string& name = t.target.name;
    ArrayRecord* a = interp.arrays.find_array_fixed(name);
    if (a == nullptr) return stop_with(interp, "Runtime error: Undefined array in READ: ", name);
    const uint64_t generation = interp.arrays.generation();
    const int64_t i = evaluate_subscript(interp, t.index1.get());
    int64_t pos = -1;
    if (t.index2 != nullptr) {
        if (a->dims != 2)
            return stop_with(interp, "Runtime error: Array is not 2D in READ: ", name);
        const int64_t j = evaluate_subscript(interp, t.index2.get());
        // A FUNCTION in a subscript may have made or removed arrays.
        if (interp.arrays.generation() != generation) a = interp.arrays.find_array(name);
        if (a == nullptr)
            return stop_with(interp, "Runtime error: Undefined array in READ: ", name);
        if (a->dims == 2) pos = a->position_of(i, true, j);
    } else {
        if (interp.arrays.generation() != generation) a = interp.arrays.find_array(name);
        if (a == nullptr)
            return stop_with(interp, "Runtime error: Undefined array in READ: ", name);
        // One subscript counts through the element storage, rows one after another.
        if (i >= a->lower1 && i <= a->upper1) pos = i - a->lower1;
    }
    if (pos < 0) return stop_with(interp, "Runtime error: Subscript out of range in READ: ", name);
    const auto at = static_cast<size_t>(pos);
    if (a->isString)
        a->strings[at] = stored_text(item);
    else
        a->numbers[at] = item_number(item);
    return stopped(interp);
}

}  // namespace

// ' READ target {, target}
bool execute_read(Interpreter& interp, const ReadStmt& s) {
    for (const ReadTarget& t : s.targets) {
        const auto position = static_cast<size_t>(interp.data_read_position);
        if (position >= interp.data_list.size())
            return stop_with(interp, "Runtime error: Out of DATA");
        ++interp.data_read_position;
        // The item stays in the list: RESTORE can read it again.
        const Value& item = interp.data_list[position];
        if (t.index1 != nullptr) {
            if (read_into_element(interp, t, item)) return true;
            continue;
        }
        // The variable takes the item's stored text whatever its own kind.
        const int32_t id =
            t.target.var_id >= 0 ? t.target.var_id : interp.variables.intern(t.target.name);
        interp.variables.assign(id, item);
    }
    return false;
}

// ' RESTORE [label]
bool execute_restore(Interpreter& interp, const RestoreStmt& s) {
    if (s.label.empty()) {
        interp.data_read_position = 0;
        return false;
    }
    const std::string* position = interp.program.data_labels.find(s.label);
    if (position == nullptr || position->empty())
        return stop_with(interp, "Runtime error: Undefined DATA label in RESTORE: ", s.label);
    int32_t value = 0;
    std::from_chars(position->data(), position->data() + position->size(), value);
    interp.data_read_position = value;
    return false;
}

}  // namespace mirvel
