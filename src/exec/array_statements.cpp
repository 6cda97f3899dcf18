// The statements that make and reshape arrays (DIM, DIM ... AS, REDIM, ERASE),
// the list statements on arrays (PUSH, POP, INSERT, DELETE, SORT, REVERSE) and
// SPLIT.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "driver/interpreter.h"
#include "eval/evaluator.h"
#include "eval/string_split.h"
#include "exec/assignment.h"
#include "exec/interruptible_sort.h"
#include "exec/statements.h"
#include "platform/interrupt.h"

namespace mirvel {
namespace {

// Prefix of the type string the parser gives a DIM ... AS whose type word named
// no TYPE ("__prim_string", "__prim_integer", ...).
constexpr std::string_view kPrimitivePrefix = "__prim_";

// A bound written in DIM or REDIM: its `number` rounded down; `absent` when
// not written.
int32_t evaluate_bound(Interpreter& interp, const ExprPtr& node, int32_t absent) {
    if (node == nullptr) return absent;
    return saturate_to_int32(std::floor(evaluate(interp, node.get()).number()));
}

bool kind_fits(const ArrayRecord& a, const Value& v) {
    return a.isString ? !v.is_number() : v.is_number();
}

// ' name([lower TO] upper [, [lower TO] upper]) [= {values}] : one declaration.
// True when the statement has stopped.
bool dim_entry(Interpreter& interp, const DimEntry& e) {
    const std::string_view name = trim_name(e.name);
    int32_t lower1 = evaluate_bound(interp, e.lower1, 0);
    int32_t upper1 = evaluate_bound(interp, e.upper1, 0);
    const int32_t lower2 = evaluate_bound(interp, e.lower2, 0);
    const int32_t upper2 = evaluate_bound(interp, e.upper2, 0);

    if (e.upper2 != nullptr) {
        if (!interp.arrays.dim_array(interp, name, 2, lower1, upper1, lower2, upper2)) {
            interp.stop();
            return true;
        }
        return false;  // initializers of a two-dimensional declaration are not used
    }

    const auto values = static_cast<int64_t>(e.initializers.size());
    if (e.upper1 != nullptr) {
        // Bounds are judged before the initializers are counted.
        if (int64_t{upper1} < int64_t{lower1} - 1)
            return stop_with(interp, "Invalid array bounds for ", name);
        if (values > int64_t{upper1} - lower1 + 1)
            return stop_with(interp, "Too many initializer values for array: ", name);
    } else {
        // name() = {v0, v1, ...} sizes the array from its values; name() alone is empty.
        lower1 = 0;
        upper1 = static_cast<int32_t>(std::min<int64_t>(values - 1, kMaxArrayElements));
    }
    if (!interp.arrays.dim_array(interp, name, 1, lower1, upper1, 0, 0)) {
        interp.stop();
        return true;
    }

    for (size_t k = 0; k < e.initializers.size(); ++k) {
        Value v = evaluate(interp, e.initializers[k].get());
        // Looked up per value: an initializer may call a FUNCTION that changes arrays.
        ArrayRecord* a = interp.arrays.find_array(name);
        if (a == nullptr || static_cast<int64_t>(k) >= a->element_count()) break;
        if (!kind_fits(*a, v))
            return stop_with(interp, "Type mismatch in DIM initializer for ", name);
        if (a->isString)
            a->strings[k] = v.take_text();
        else
            a->numbers[k] = v.number();
    }
    return stopped(interp);
}

// ' DIM name AS TYPE : an instance (fields as variables) or an array of
// instances (one array per field).
bool dim_record(Interpreter& interp, const DimAsStmt& s, std::string_view name) {
    const int32_t type_index = interp.program.types.find_type(s.type_name);
    if (type_index < 0) return stop_with(interp, "Runtime error: Unknown TYPE: ", s.type_name);
    interp.type_instances.set(lower_name(name), s.type_name);
    const TypeDef& type = interp.program.types.types[static_cast<size_t>(type_index)];
    if (s.is_array) {
        const int32_t lower = evaluate_bound(interp, s.lower, 0);
        const int32_t upper = evaluate_bound(interp, s.upper, 0);
        // A field that cannot be made reports and the others are still made.
        for (const TypeField& field : type.fields)
            interp.arrays.dim_array(interp, std::string(name) + "." + field.name, 1, lower, upper,
                                    0, 0);
        return stopped(interp);
    }
    for (const TypeField& field : type.fields)
        interp.variables.set(std::string(name) + "." + field.name, field.defaultText);
    return false;
}

}  // namespace

// ' DIM a(bounds) [= {values}], ...
bool execute_dim(Interpreter& interp, const DimStmt& s) {
    for (const DimEntry& e : s.entries)
        if (dim_entry(interp, e)) return true;
    return false;
}

// ' DIM name AS type | DIM name(bounds) AS type
bool execute_dim_as(Interpreter& interp, const DimAsStmt& s) {
    const std::string_view name = trim_name(s.name);
    const std::string_view type = s.type_name;
    if (type.substr(0, kPrimitivePrefix.size()) != kPrimitivePrefix)
        return dim_record(interp, s, name);

    const std::string_view word = type.substr(kPrimitivePrefix.size());
    if (s.is_array) {
        // An array of a primitive type is an ordinary array; "$" decides its kind.
        const int32_t lower = evaluate_bound(interp, s.lower, 0);
        const int32_t upper = evaluate_bound(interp, s.upper, 0);
        if (!interp.arrays.dim_array(interp, name, 1, lower, upper, 0, 0)) {
            interp.stop();
            return true;
        }
        return stopped(interp);
    }
    const int32_t id = interp.variables.intern(name);
    if (word == "string") {
        interp.string_decls.set(lower_name(name), "1");
        interp.variables.assign_text(id, "");
    } else {
        // A numeric declaration keeps an earlier AS STRING entry of the name.
        interp.variables.assign_text(id, "0");
    }
    return false;
}

// ' REDIM [PRESERVE] a(upper1 [, upper2])
bool execute_redim(Interpreter& interp, const RedimStmt& s) {
    const int32_t upper1 = evaluate_bound(interp, s.upper1, 0);
    const int32_t upper2 = evaluate_bound(interp, s.upper2, 0);
    const int32_t dims = s.upper2 != nullptr ? 2 : 1;
    if (!interp.arrays.redim_array(interp, trim_name(s.name), s.preserve, dims, upper1, upper2)) {
        interp.stop();
        return true;
    }
    return stopped(interp);
}

// ' ERASE a, b, ... : a missing array is reported and the others still go.
bool execute_erase(Interpreter& interp, const EraseStmt& s) {
    for (const std::string& name : s.names) interp.arrays.erase_array(interp, trim_name(name));
    return false;
}

namespace {

// Sorting keys of rows `from`..`to` (storage rows counted from 0) in one column.
class RowKeys {
public:
    RowKeys(const ArrayRecord& a, int64_t column) : a_(a), cols_(a.columns()), column_(column) {}

    size_t at(int64_t row) const { return static_cast<size_t>(row * cols_ + column_); }
    // Whether row x's key goes after row y's key: greater ascending, smaller
    // descending. Strings compare byte by byte.
    bool after(int64_t x, int64_t y, bool descending) const {
        if (a_.isString) {
            const int c = a_.strings[at(x)].compare(a_.strings[at(y)]);
            return descending ? c < 0 : c > 0;
        }
        const double kx = a_.numbers[at(x)];
        const double ky = a_.numbers[at(y)];
        return descending ? kx < ky : kx > ky;
    }
    bool is_nan(int64_t row) const { return !a_.isString && std::isnan(a_.numbers[at(row)]); }

private:
    const ArrayRecord& a_;
    int64_t cols_;
    int64_t column_;
};

// The order of rows first..last after sorting: the order of the exchange sort
// that moves a row only past a strictly greater (or smaller) key, which is the
// one stable order. A NaN key compares false both ways, so that exchange sort
// never moves a row past a NaN: NaN rows keep their places and each run of rows
// between them is sorted on its own. Sorting the runs gives the same order in
// O(n log n). Empty when Ctrl+C (or SIGTERM, SIGHUP) asked the run to end.
std::vector<int64_t> sorted_rows(const RowKeys& keys, int64_t first, int64_t last,
                                 bool descending) {
    std::vector<int64_t> order(static_cast<size_t>(last - first + 1));
    std::iota(order.begin(), order.end(), first);
    const auto goes_before = [&](int64_t x, int64_t y) { return keys.after(y, x, descending); };
    const auto interrupted = [] { return interrupt::pending_signal() != 0; };
    auto run_start = order.begin();
    for (auto it = order.begin(); it != order.end(); ++it) {
        if (!keys.is_nan(*it)) continue;
        if (!interruptible_stable_sort(run_start, it, goes_before, interrupted)) return {};
        run_start = it + 1;
    }
    if (!interruptible_stable_sort(run_start, order.end(), goes_before, interrupted)) return {};
    return order;
}

template <class T>
void permute_rows(std::vector<T>& storage, const std::vector<int64_t>& order, int64_t first,
                  int64_t cols) {
    std::vector<T> moved;
    moved.reserve(order.size() * static_cast<size_t>(cols));
    for (int64_t row : order)
        for (int64_t c = 0; c < cols; ++c)
            moved.push_back(std::move(storage[static_cast<size_t>(row * cols + c)]));
    std::move(moved.begin(), moved.end(), storage.begin() + first * cols);
}

// ' SORT a [, from, to [, column]]
bool sort_array(Interpreter& interp, const ArrayOpStmt& s, std::string_view name, ArrayRecord* a) {
    if (!a->has_elements()) return false;
    int64_t from = a->lower1;
    int64_t to = a->upper1;
    int64_t column = a->lower2;
    bool descending = false;
    if (s.sort_has_args) {
        const uint64_t generation = interp.arrays.generation();
        from = evaluate_subscript(interp, s.arg1.get());
        to = evaluate_subscript(interp, s.arg2.get());
        if (s.arg3 != nullptr) column = evaluate_subscript(interp, s.arg3.get());
        if (interp.arrays.generation() != generation) a = interp.arrays.find_array(name);
        if (a == nullptr) return stop_with(interp, "Array not found: ", name);
        if (to < from) {
            descending = true;
            std::swap(from, to);
        }
    }
    if (from < a->lower1 || to > a->upper1)
        return stop_with(interp, "Subscript out of range in SORT: ", name);
    if (a->dims == 2 && (column < a->lower2 || column > a->upper2))
        return stop_with(interp, "Column out of range in SORT: ", name);

    const int64_t key_column = a->dims == 2 ? column - a->lower2 : 0;
    const RowKeys keys(*a, key_column);
    const int64_t first = from - a->lower1;
    const std::vector<int64_t> order = sorted_rows(keys, first, to - a->lower1, descending);
    // Interrupted: the array stays as it was, and the run loop ends the run.
    if (order.empty()) return stopped(interp);
    if (a->isString)
        permute_rows(a->strings, order, first, a->columns());
    else
        permute_rows(a->numbers, order, first, a->columns());
    return stopped(interp);
}

// POP's target receives the last element: a string element's text unchanged, a
// number as its number text.
void pop_into(Interpreter& interp, const ArrayRecord& a, std::string_view target) {
    const int32_t id = interp.variables.intern(target);
    if (a.isString)
        interp.variables.assign_text(id, a.strings.back());
    else
        interp.variables.assign(id, Value::of_number(a.numbers.back()));
}

bool insert_or_stop(Interpreter& interp, ArrayRecord& a, int64_t index, const Value& v) {
    if (!interp.arrays.insert_element(interp, a, index, v)) {
        interp.stop();
        return true;
    }
    return stopped(interp);
}

}  // namespace

// ' PUSH|APPEND a, v | POP a [, var] | INSERT a, i, v | DELETE a, i | SORT a ... | REVERSE a
bool execute_array_op(Interpreter& interp, const ArrayOpStmt& s) {
    const std::string_view name = trim_name(s.array);
    ArrayRecord* a = interp.arrays.find_array_fixed(s.array);
    if (a == nullptr) return stop_with(interp, "Array not found: ", name);
    if (s.op != ArrayOpKind::Sort && a->dims != 1)
        return stop_with(interp, "Operation only supports 1D arrays: ", name);
    const uint64_t generation = interp.arrays.generation();
    // After an evaluation the array is looked up again (a FUNCTION may change arrays).
    auto again = [&]() -> ArrayRecord* {
        return interp.arrays.generation() == generation ? a : interp.arrays.find_array(name);
    };

    switch (s.op) {
        case ArrayOpKind::Push: {
            const Value v = evaluate(interp, s.arg1.get());
            a = again();
            if (a == nullptr) return stop_with(interp, "Array not found: ", name);
            if (!kind_fits(*a, v)) return stop_with(interp, "Type mismatch in PUSH");
            return insert_or_stop(interp, *a, int64_t{a->upper1} + 1, v);
        }
        case ArrayOpKind::Pop:
            if (!a->has_elements()) return stop_with(interp, "Cannot POP from empty array: ", name);
            if (!s.pop_target.empty()) pop_into(interp, *a, trim_name(s.pop_target));
            interp.arrays.remove_element(interp, *a, a->upper1);
            return false;
        case ArrayOpKind::Insert: {
            const int64_t index = evaluate_subscript(interp, s.arg1.get());
            const Value v = evaluate(interp, s.arg2.get());
            a = again();
            if (a == nullptr) return stop_with(interp, "Array not found: ", name);
            if (index < a->lower1 || index > int64_t{a->upper1} + 1)
                return stop_with(interp, "Subscript out of range in INSERT");
            if (!kind_fits(*a, v)) return stop_with(interp, "Type mismatch in INSERT");
            return insert_or_stop(interp, *a, index, v);
        }
        case ArrayOpKind::Delete: {
            const int64_t index = evaluate_subscript(interp, s.arg1.get());
            a = again();
            if (a == nullptr) return stop_with(interp, "Array not found: ", name);
            if (index < a->lower1 || index > a->upper1)
                return stop_with(interp, "Subscript out of range in DELETE");
            interp.arrays.remove_element(interp, *a, index);
            return stopped(interp);
        }
        case ArrayOpKind::Sort:
            return sort_array(interp, s, name, a);
        case ArrayOpKind::Reverse:
            std::reverse(a->numbers.begin(), a->numbers.end());
            std::reverse(a->strings.begin(), a->strings.end());
            return false;
    }
    return false;
}

// ' SPLIT text, delimiter, a$
bool execute_split(Interpreter& interp, const SplitStmt& s) {
    const Value text = evaluate(interp, s.text.get());
    const Value delimiter = evaluate(interp, s.delimiter.get());
    if (text.is_number() || delimiter.is_number())
        return stop_with(interp, "Type mismatch: SPLIT expects string arguments");
    if (!split_into_array(interp.arrays, interp, text.text(), delimiter.text(), s.array)) {
        interp.stop();
        return true;
    }
    return stopped(interp);
}

}  // namespace mirvel
