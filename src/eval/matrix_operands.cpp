// Operand lookup and destination creation for the matrix built-ins.
#include "eval/matrix_operands.h"

#include "driver/interpreter.h"
#include "eval/arguments.h"
#include "runtime/text.h"

namespace mirvel {

// Any dims other than 2 counts as a vector, so a one-dimensional array passes Vector and
// VectorOrMatrix, and a two-dimensional one passes Matrix and VectorOrMatrix. The returned view is
// a span over the record's own numbers, not a copy.
std::optional<MatrixOperand> find_matrix(Interpreter& interp, std::string_view name,
                                         OperandShape shape) {
    const ArrayRecord* a = interp.arrays.find_array(name);
    if (a == nullptr || a->isString) return std::nullopt;
    const bool is_vector = a->dims != 2;
    switch (shape) {
        case OperandShape::VectorOrMatrix:
            break;
        case OperandShape::Vector:
            if (!is_vector) return std::nullopt;
            break;
        case OperandShape::Matrix:
            if (is_vector) return std::nullopt;
            break;
    }
    MatrixOperand m;
    // A negative row count from the record becomes 0 rows, so the view never carries a negative
    // size.
    const int64_t rows = a->rows() < 0 ? 0 : a->rows();
    m.ref = matrix::MatrixRef{std::span<const double>(a->numbers), rows, a->columns()};
    m.is_vector = is_vector;
    m.lower1 = a->lower1;
    m.upper1 = a->upper1;
    m.lower2 = a->lower2;
    m.upper2 = a->upper2;
    return m;
}

std::optional<MatrixOperand> matrix_operand(Interpreter& interp, std::string_view name,
                                            OperandShape shape, std::string_view message) {
    std::optional<MatrixOperand> m = find_matrix(interp, name, shape);
    if (!m) interp.report(message);
    return m;
}

namespace {

// After trimming spaces the name must be non-empty and must not end in '$'; e.g. "A " passes,
// while "A$" and "   " do not.
bool holds_numbers(std::string_view name) {
    name = trim_spaces(name);
    return !name.empty() && name.back() != '$';
}

// Bounds are 0-based, so a size n becomes upper bound n - 1: a vector of 5 is dimensioned 0..4 in
// one dimension, and a 3-by-4 matrix is dimensioned 0..2 by 0..3.
bool dimension(Interpreter& interp, std::string_view name, DestinationShape shape) {
    // Sizes come from 32-bit arguments or from existing arrays, so every
    // upper bound fits; anything larger is refused by the size check first.
    const auto upper = [](int64_t n) { return static_cast<int32_t>(n - 1); };
    if (shape.is_vector)
        return interp.arrays.dim_array(interp, name, 1, 0, upper(shape.rows), 0, 0);
    return interp.arrays.dim_array(interp, name, 2, 0, upper(shape.rows), 0, upper(shape.cols));
}

}  // namespace

bool destination_fits(Interpreter& interp, std::string_view name, DestinationShape shape) {
    // Each side and the element count must all be within kMaxArrayElements before anything is
    // dimensioned.
    if (shape.rows <= kMaxArrayElements && shape.cols <= kMaxArrayElements &&
        shape.count() <= kMaxArrayElements)
        return true;
    // The array dimensioning reports the size and refuses; nothing changes.
    const DestinationShape clamped{std::min<int64_t>(shape.rows, INT32_MAX),
                                   std::min<int64_t>(shape.cols, INT32_MAX), shape.is_vector};
    // The sides are clamped to INT32_MAX first because dimension narrows each upper bound to
    // int32_t; the result of this call is ignored and false is returned either way.
    dimension(interp, name, clamped);
    return false;
}

// The order matters: a string name is refused silently, an oversize shape is reported by
// destination_fits, and only then is the array dimensioned. The returned pointer is into the found
// record, so it must not be used after another array is created.
std::vector<double>* create_destination(Interpreter& interp, std::string_view name,
                                        DestinationShape shape) {
    if (!holds_numbers(name)) return nullptr;
    if (!destination_fits(interp, name, shape)) return nullptr;
    if (!dimension(interp, name, shape)) return nullptr;
    ArrayRecord* a = interp.arrays.find_array(name);
    return a == nullptr ? nullptr : &a->numbers;
}

bool store_destination(Interpreter& interp, std::string_view name, DestinationShape shape,
                       std::vector<double>&& values) {
    std::vector<double>* target = create_destination(interp, name, shape);
    if (target == nullptr) return false;
    // When the sizes match, the buffer is moved in whole; otherwise the destination is left
    // zero-filled as created and true is still returned.
    if (values.size() == target->size()) {
        *target = std::move(values);
        interp.arrays.storage_changed();  // the array holds another buffer now
    }
    return true;
}

std::string matrix_name(Interpreter& interp, const CallArgs& args, int32_t index) {
    return object_name(interp, args, index);
}

}  // namespace mirvel
