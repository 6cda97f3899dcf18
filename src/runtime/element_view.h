// The view of an array's elements that expression nodes and statements keep
// (see ArrayTable::view_element).
#pragma once

#include <cstdint>

namespace mirvel {

// A one-dimensional numeric array's storage as an expression node or a
// statement last saw it, so a hot loop reaches its elements without finding
// the array. Good only while ArrayTable::layout() is still `layout`: every
// change of any array's storage or shape changes that counter.
struct ElementView {
    double* data = nullptr;
    int64_t lower = 0;    // the array's lower bound
    double first = 0.0;   // lower, as a double
    double end = 0.0;     // upper + 1, as a double
    uint64_t layout = 0;  // 0: never filled (the table's counter starts at 1)
};

}  // namespace mirvel
