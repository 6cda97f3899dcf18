// The dictionary statements: DICT, DSET, DDEL (KEYREMOVE), DCLEAR and DKEYS.
#include <string>

#include "driver/interpreter.h"
#include "eval/evaluator.h"
#include "exec/assignment.h"
#include "exec/statements.h"
#include "runtime/dictionaries.h"

namespace mirvel {
namespace {

// ' DSET d, key, value
bool dict_set(Interpreter& interp, const DictOpStmt& s) {
    // An undefined dictionary stops the statement before the key and value are evaluated, so their
    // side effects never happen.
    if (interp.dictionaries.find(s.dict) < 0)
        return stop_with(interp, "Dictionary not defined in DSET: ", trim_name(s.dict));
    const Value key = evaluate(interp, s.key.get());
    const Value value = evaluate(interp, s.value.get());
    // Looked up again: the expressions may have called a FUNCTION that ran CLEAR.
    const int32_t index = interp.dictionaries.find(s.dict);
    if (index < 0) return stop_with(interp, "Dictionary not defined in DSET: ", trim_name(s.dict));
    std::string scratch;
    // The text of the key may rest on scratch, so scratch stays in scope until the set below.
    const std::string_view key_text = dict_key_text(key, scratch);
    NameTable& table = interp.dictionaries.at(index).table;
    // Entries hold text: a number is stored as its stored text, anything else as its own text.
    table.set(key_text, value.is_number() ? stored_text(value) : value.text());
    // True only when something during evaluation stopped the run.
    return stopped(interp);
}

// ' DDEL d, key | KEYREMOVE d, key
bool dict_delete(Interpreter& interp, const DictOpStmt& s) {
    // Unlike DSET, DDEL on an undefined dictionary only reports and lets the program go on.
    if (interp.dictionaries.find(s.dict) < 0) {
        interp.report("Dictionary not defined in DDEL: " + std::string(trim_name(s.dict)));
        return false;
    }
    const Value key = evaluate(interp, s.key.get());
    // Looked up again after evaluating the key; if the dictionary is gone by then, nothing is
    // removed and nothing is reported.
    const int32_t index = interp.dictionaries.find(s.dict);
    if (index >= 0) {
        std::string scratch;
        interp.dictionaries.at(index).table.remove(dict_key_text(key, scratch));
    }
    return stopped(interp);
}

// ' DCLEAR d
bool dict_clear(Interpreter& interp, const DictOpStmt& s) {
    // DCLEAR evaluates no expression, so one lookup is enough.
    const int32_t index = interp.dictionaries.find(s.dict);
    if (index < 0) {
        interp.report("Dictionary not defined in DCLEAR: " + std::string(trim_name(s.dict)));
        return false;
    }
    interp.dictionaries.at(index).table.clear();
    return false;
}

// ' DKEYS d, a$ : the keys in slot order into a$(0 TO n - 1)
bool dict_keys(Interpreter& interp, const DictOpStmt& s) {
    const int32_t index = interp.dictionaries.find(s.dict);
    if (index < 0) return stop_with(interp, "Dictionary not defined in DKEYS: ", trim_name(s.dict));
    const std::string_view array = trim_name(s.dest_array);
    // The trimmed destination name must end in "$"; an empty name fails here too.
    if (array.empty() || array.back() != '$')
        return stop_with(interp, "Expected destination string array in DKEYS: ", array);
    const NameTable& table = interp.dictionaries.at(index).table;
    // One dimension sized by the key count: with 3 keys the bounds are 0 to 2.
    if (!interp.arrays.dim_array(interp, array, 1, 0, table.used() - 1, 0, 0)) {
        interp.stop();
        return true;
    }
    ArrayRecord* a = interp.arrays.find_array(array);
    size_t next = 0;
    table.for_each_key([&](std::string_view key) {
        // The index is checked against the element count, so a mismatch between keys and elements
        // never writes past the end.
        if (next < a->strings.size()) a->strings[next++] = key;
    });
    return false;
}

}  // namespace

bool execute_dict_op(Interpreter& interp, const DictOpStmt& s) {
    switch (s.op) {
        case DictOpKind::Dict:
            interp.dictionaries.create(s.dict);
            return false;
        case DictOpKind::Set:
            return dict_set(interp, s);
        case DictOpKind::Delete:
            return dict_delete(interp, s);
        case DictOpKind::Clear:
            return dict_clear(interp, s);
        case DictOpKind::Keys:
            return dict_keys(interp, s);
    }
    // Reached only when op holds a value outside the cases above.
    return false;
}

}  // namespace mirvel
