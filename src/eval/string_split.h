// The split operation shared by the SPLIT statement and the string built-ins:
// a text cut at every occurrence of a separator into a string array.
#pragma once

#include <string_view>

#include "runtime/arrays.h"
#include "runtime/reporter.h"

namespace mirvel {

// Makes `destination` (it must end in "$") a one-dimensional string array
// from 0 holding the pieces of `text`: the pieces between separators, empty
// ones included, or one byte per element for an empty separator; an empty text
// gives an array without elements. Reports and fails when the name has no "$"
// or the array cannot be made.
bool split_into_array(ArrayTable& arrays, Reporter& reporter, std::string_view text,
                      std::string_view separator, std::string_view destination);

}  // namespace mirvel
