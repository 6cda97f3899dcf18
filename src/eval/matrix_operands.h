// What every matrix built-in shares: finding its operands by name, checking
// their kind and shape, and creating its destination.
//
// A built-in reads all its operands (and computes its result into storage of
// its own) before it creates a destination, so naming an operand as the
// destination works in place. Creating an array may move the ArrayTable's
// records, so no operand view is used after a creation.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "eval/call.h"
#include "numeric/matrix.h"
#include "runtime/arrays.h"

namespace mirvel {

class Interpreter;

// Which shapes an operand check accepts.
enum class OperandShape : uint8_t { VectorOrMatrix, Vector, Matrix };

// A numeric array seen as a row-major matrix (a vector is one column).
struct MatrixOperand {
    matrix::MatrixRef ref;
    bool is_vector = false;
    int32_t lower1 = 0;
    int32_t upper1 = 0;
    int32_t lower2 = 0;
    int32_t upper2 = 0;

    std::span<const double> values() const { return ref.data; }
    int64_t count() const { return static_cast<int64_t>(ref.data.size()); }
};

// The numeric array `name` when it exists and has an accepted shape. The view
// is good until the next array is created or removed.
std::optional<MatrixOperand> find_matrix(Interpreter& interp, std::string_view name,
                                         OperandShape shape);
// The same, reporting `message` when the array is missing, holds strings or
// has the wrong number of dimensions.
std::optional<MatrixOperand> matrix_operand(Interpreter& interp, std::string_view name,
                                            OperandShape shape, std::string_view message);

// Shape of a destination: a vector of `rows` elements, or rows-by-cols.
struct DestinationShape {
    int64_t rows = 0;
    int64_t cols = 0;
    bool is_vector = false;

    static DestinationShape vector(int64_t n) { return {n, 1, true}; }
    static DestinationShape matrix(int64_t r, int64_t c) { return {r, c, false}; }
    static DestinationShape like(const MatrixOperand& a) {
        return {a.ref.rows, a.ref.cols, a.is_vector};
    }
    int64_t count() const { return rows * cols; }
};

// Whether a destination of that shape may be made; a too large one is
// reported as the array dimensioning reports it. Call before computing a
// result whose size is the product of two operand sizes.
bool destination_fits(Interpreter& interp, std::string_view name, DestinationShape shape);

// Creates `name` 0-based and zero-filled with that shape, replacing any array of
// that name, and returns its numbers. Fails (nullptr, nothing created) for a
// name ending in "$" or an empty name, which cannot hold numbers, and when the
// array dimensioning refuses the shape (it reports why).
std::vector<double>* create_destination(Interpreter& interp, std::string_view name,
                                        DestinationShape shape);
// Creates the destination and moves `values` (of shape.count() elements) in.
bool store_destination(Interpreter& interp, std::string_view name, DestinationShape shape,
                       std::vector<double>&& values);

// The object name of an argument (evaluated now for the fourth and later).
std::string matrix_name(Interpreter& interp, const CallArgs& args, int32_t index);

// What an mx function that fills a destination yields: 1 when it worked, else 0.
inline Value result_of(bool success) {
    return Value::of_number(success ? 1.0 : 0.0);
}

}  // namespace mirvel
