// Printing a whole array: the MAT PRINT statement and the MXPRINT built-in.
#pragma once

#include <string_view>

namespace mirvel {

class Interpreter;

// Prints the array `name` in the current colour: a vector on one line, each
// element followed by a space; a matrix row by row, each element followed by a
// tab. Numbers go through the PRINT USING formatter when `format` is not empty.
// A missing array prints "Array not dimensioned: " and the name.
void print_matrix(Interpreter& interp, std::string_view name, std::string_view format);

}  // namespace mirvel
