// The matrix built-ins that create, copy, rearrange, combine element by
// element, reduce, compare, query and print, and the table that dispatches
// every matrix built-in (the linear algebra is in matrix_algebra_builtins.cpp).
#include "eval/matrix_builtins.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "driver/interpreter.h"
#include "eval/arguments.h"
#include "eval/builtin_groups.h"
#include "eval/matrix_operands.h"
#include "exec/mat_print.h"

namespace mirvel {
namespace {

using Shape = OperandShape;
using Dest = DestinationShape;

// Builds a new vector from the operand's values, so the destination receives its own data rather
// than a view.
std::vector<double> copy_values(const MatrixOperand& a) {
    return {a.values().begin(), a.values().end()};
}

// ---- creation ----

// MXDIM and MXZEROS also make string matrices of empty strings for a "$" name:
// they write no values.
Value dim_zeros(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    // Name, rows and cols are all required.
    if (!needs_arguments(args, 3)) return Value{};
    const std::string name = matrix_name(interp, args, 0);
    const int32_t rows = integer_argument(args.a[1]);
    const int32_t cols = integer_argument(args.a[2]);
    // A size below 1 is reported only for MXZEROS. MXDIM fails silently.
    if (rows < 1 || cols < 1) {
        if (id == BuiltinId::Mxzeros) interp.report("Invalid matrix size in MXZEROS");
        return Value{};
    }
    // An empty name gives an empty Value without a message.
    if (name.empty()) return Value{};
    // Creates a 2D array with 0-based bounds. For example, a call with 2 and 3 gives rows 0..1 and
    // columns 0..2.
    return result_of(interp.arrays.dim_array(interp, name, 2, 0, rows - 1, 0, cols - 1));
}

// MXONES, MXID and MXRND need only the name: a missing size counts as -1.
Value ones_rnd(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return Value{};
    const std::string name = matrix_name(interp, args, 0);
    // With only the name given, rows is -1, and the size check below reports it.
    const int32_t rows = integer_argument_or(args, 1, -1);
    const int32_t cols = integer_argument_or(args, 2, -1);
    const bool ones = id == BuiltinId::Mxones;
    if (rows < 1 || cols < 1) {
        // Any id other than MXONES gets the MXRND message.
        interp.report(ones ? "Invalid matrix size in MXONES" : "Invalid matrix size in MXRND");
        return Value{};
    }
    // create_destination returns the storage to fill, or null on failure. On null the call ends
    // with an empty Value.
    std::vector<double>* out = create_destination(interp, name, Dest::matrix(rows, cols));
    if (out == nullptr) return Value{};
    if (ones) {
        std::fill(out->begin(), out->end(), 1.0);
    } else {
        // One random draw per element, in storage order, from the interpreter's generator, so each
        // call advances it by rows*cols draws.
        for (double& x : *out) x = interp.random().next();
    }
    return result_of(true);
}

Value identity(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return Value{};
    const std::string name = matrix_name(interp, args, 0);
    // A missing size reads as -1 and is reported below.
    const int32_t n = integer_argument_or(args, 1, -1);
    if (n < 1) {
        interp.report("Invalid matrix size in MXID");
        return Value{};
    }
    std::vector<double>* out = create_destination(interp, name, Dest::matrix(n, n));
    if (out == nullptr) return Value{};
    // Fills the n*n buffer created above.
    matrix::set_identity(*out, n);
    return result_of(true);
}

Value linspace(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 4)) return Value{};
    const std::string name = matrix_name(interp, args, 0);
    // Only the count goes through argument_value. The endpoints are read straight from the second
    // and third arguments as numbers.
    const int32_t n = integer_argument(argument_value(interp, args, 3));
    if (n < 1) {
        interp.report("Invalid point count in MXLINSPACE");
        return Value{};
    }
    std::vector<double>* out = create_destination(interp, name, Dest::vector(n));
    if (out == nullptr) return Value{};
    // Writes n points between the two endpoints into the vector, as matrix::linspace lays them
    // out.
    matrix::linspace(*out, args.a[1].number(), args.a[2].number());
    return result_of(true);
}

// ---- copying and rearranging ----

Value copy(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return Value{};
    const std::string target = matrix_name(interp, args, 1);
    const auto a = matrix_operand(interp, matrix_name(interp, args, 0), Shape::VectorOrMatrix,
                                  "Invalid numeric vector/matrix in MXCOPY");
    if (!a) return Value{};
    // The copy keeps the source's shape, vector or matrix, through Dest::like.
    return result_of(store_destination(interp, target, Dest::like(*a), copy_values(*a)));
}

Value transpose(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return Value{};
    const std::string target = matrix_name(interp, args, 1);
    const auto a = matrix_operand(interp, matrix_name(interp, args, 0), Shape::Matrix,
                                  "Invalid 2D numeric matrix in MXTRANS");
    if (!a) return Value{};
    std::vector<double> out(static_cast<size_t>(a->count()));
    // The transposed values are stored with rows and cols swapped, so a 2x3 source gives a 3x2
    // destination.
    matrix::transpose(a->ref, out);
    return result_of(
        store_destination(interp, target, Dest::matrix(a->ref.cols, a->ref.rows), std::move(out)));
}

Value reshape(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 4)) return Value{};
    const std::string target = matrix_name(interp, args, 3);
    const auto a = matrix_operand(interp, matrix_name(interp, args, 0), Shape::VectorOrMatrix,
                                  "Invalid numeric vector/matrix in MXRESHAPE");
    if (!a) return Value{};
    // Dimensions widen to int64_t, so rows * cols below cannot overflow.
    const int64_t rows = integer_argument(args.a[1]);
    const int64_t cols = integer_argument(args.a[2]);
    if (rows < 1 || cols < 1) {
        interp.report("Invalid target dimensions in MXRESHAPE");
        return Value{};
    }
    // Only the element count must match. A 2x3 source reshaped to 3x2 passes, while 4x2 reports
    // "(6 vs 8)". Values keep their storage order.
    if (rows * cols != a->count()) {
        interp.report("Element count mismatch in MXRESHAPE (" + signed_int_text(a->count()) +
                      " vs " + signed_int_text(rows * cols) + ")");
        return Value{};
    }
    return result_of(store_destination(interp, target, Dest::matrix(rows, cols), copy_values(*a)));
}

Value outer(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 3)) return Value{};
    const std::string target = matrix_name(interp, args, 2);
    const char* message = "Invalid 1D numeric vectors in MXOUTER";
    const auto u = matrix_operand(interp, matrix_name(interp, args, 0), Shape::Vector, message);
    if (!u) return Value{};
    const auto v = matrix_operand(interp, matrix_name(interp, args, 1), Shape::Vector, message);
    if (!v) return Value{};
    // An empty vector ends the call with an empty Value and no message.
    if (u->count() == 0 || v->count() == 0) return Value{};
    const Dest shape = Dest::matrix(u->count(), v->count());
    // Checked before the u-count by v-count buffer is allocated.
    if (!destination_fits(interp, target, shape)) return Value{};
    std::vector<double> out(static_cast<size_t>(shape.count()));
    matrix::outer(u->values(), v->values(), out);
    return result_of(store_destination(interp, target, shape, std::move(out)));
}

// A vector becomes the diagonal of a square matrix; a matrix gives its diagonal.
Value diagonal(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return Value{};
    const std::string target = matrix_name(interp, args, 1);
    const auto a = matrix_operand(interp, matrix_name(interp, args, 0), Shape::VectorOrMatrix,
                                  "Type mismatch: MXDIAG requires numeric array/matrix");
    if (!a) return Value{};
    Dest shape;
    std::vector<double> out;
    if (a->is_vector) {
        // An n-element vector gives an n x n matrix with zeros off the diagonal. The fit is
        // checked before the n*n buffer is made.
        shape = Dest::matrix(a->count(), a->count());
        if (!destination_fits(interp, target, shape)) return Value{};
        out.assign(static_cast<size_t>(shape.count()), 0.0);
        matrix::diagonal_matrix(a->values(), out);
    } else {
        // A 2x3 matrix gives a 2-element vector of its leading diagonal.
        shape = Dest::vector(std::min(a->ref.rows, a->ref.cols));
        out.assign(static_cast<size_t>(shape.count()), 0.0);
        matrix::diagonal_of(a->ref, out);
    }
    // A failed store is reported here with its own MXDIAG message.
    if (!store_destination(interp, target, shape, std::move(out))) {
        interp.report("Type mismatch in MXDIAG destination");
        return Value{};
    }
    return result_of(true);
}

// MXROW and MXCOL: the index is in the array's own numbering.
Value row_column(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    if (!needs_arguments(args, 3)) return Value{};
    const std::string target = matrix_name(interp, args, 2);
    const auto a = matrix_operand(interp, matrix_name(interp, args, 0), Shape::Matrix,
                                  "Invalid numeric matrix");
    if (!a) return Value{};
    const int32_t index = integer_argument(args.a[1]);
    const bool row = id == BuiltinId::Mxrow;
    // The bounds are the array's declared range for that dimension, which need not start at 0.
    const int32_t lower = row ? a->lower1 : a->lower2;
    const int32_t upper = row ? a->upper1 : a->upper2;
    if (index < lower || index > upper) {
        interp.report(row ? "Row index out of range in MXROW"
                          : "Column index out of range in MXCOL");
        return Value{};
    }
    // Converts to a 0-based offset: with rows declared 1..3, an index of 3 reads offset 2.
    const int64_t k = int64_t{index} - lower;
    std::vector<double> out;
    if (row) {
        // Copies the chosen row, one value per column, into a fresh vector. The column branch
        // below does the same down a column.
        for (int64_t j = 0; j < a->ref.cols; ++j) out.push_back(a->ref(k, j));
    } else {
        for (int64_t i = 0; i < a->ref.rows; ++i) out.push_back(a->ref(i, k));
    }
    // The result is a vector whose length is the row or column length.
    const Dest shape = Dest::vector(static_cast<int64_t>(out.size()));
    return result_of(store_destination(interp, target, shape, std::move(out)));
}

// ---- element-wise ----

struct ElementwiseNames {
    const char* invalid;
    const char* mismatch;
};

// Picks the two error messages for an element-wise id. Any id other than the first three gets the
// MXDIVEL pair.
ElementwiseNames elementwise_names(BuiltinId id) {
    if (id == BuiltinId::Mxadd)
        return {"Invalid 2D numeric matrix in MXADD", "Dimension mismatch in MXADD"};
    if (id == BuiltinId::Mxsub)
        return {"Invalid 2D numeric matrix in MXSUB", "Dimension mismatch in MXSUB"};
    if (id == BuiltinId::Mxhadamard)
        return {"Invalid 2D numeric matrix in MXHADAMARD", "Dimension mismatch in MXHADAMARD"};
    return {"Invalid 2D numeric matrix in MXDIVEL", "Dimension mismatch in MXDIVEL"};
}

// MXADD, MXSUB, MXHADAMARD and MXDIVEL over two matrices of one shape.
Value elementwise(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    if (!needs_arguments(args, 3)) return Value{};
    const std::string target = matrix_name(interp, args, 2);
    const ElementwiseNames names = elementwise_names(id);
    const auto a =
        matrix_operand(interp, matrix_name(interp, args, 0), Shape::Matrix, names.invalid);
    if (!a) return Value{};
    const auto b =
        matrix_operand(interp, matrix_name(interp, args, 1), Shape::Matrix, names.invalid);
    if (!b) return Value{};
    // Both dimensions must match exactly, so a 2x3 and a 3x2 matrix are refused even though their
    // counts agree.
    if (a->ref.rows != b->ref.rows || a->ref.cols != b->ref.cols) {
        interp.report(names.mismatch);
        return Value{};
    }
    std::vector<double> out(static_cast<size_t>(a->count()), 0.0);
    // Stays -1 unless divide_elements reports the position of a zero divisor.
    int64_t zero_at = -1;
    if (id == BuiltinId::Mxadd) {
        matrix::add(a->values(), b->values(), out);
    } else if (id == BuiltinId::Mxsub) {
        matrix::subtract(a->values(), b->values(), out);
    } else if (id == BuiltinId::Mxhadamard) {
        matrix::hadamard(a->values(), b->values(), out);
    } else {
        zero_at = matrix::divide_elements(a->values(), b->values(), out);
    }
    // A division stopped by a zero keeps what it computed before it.
    if (!store_destination(interp, target, Dest::like(*a), std::move(out))) return Value{};
    // Reported only after the store, so the destination already holds the output even though the
    // call then returns an empty Value.
    if (zero_at >= 0) {
        interp.report("Division by zero in MXDIVEL");
        return Value{};
    }
    return result_of(true);
}

Value scale(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 3)) return Value{};
    const std::string target = matrix_name(interp, args, 2);
    const auto a = matrix_operand(interp, matrix_name(interp, args, 0), Shape::VectorOrMatrix,
                                  "Invalid numeric vector/matrix");
    if (!a) return Value{};
    std::vector<double> out(static_cast<size_t>(a->count()));
    // The scalar is the second argument's number. The result keeps A's shape, whether vector or
    // matrix.
    matrix::scale(a->values(), args.a[1].number(), out);
    return result_of(store_destination(interp, target, Dest::like(*a), std::move(out)));
}

Value power_elements(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 3)) return Value{};
    const std::string target = matrix_name(interp, args, 2);
    const auto a = matrix_operand(interp, matrix_name(interp, args, 0), Shape::Matrix,
                                  "Invalid 2D numeric matrix in MXPOWEL");
    if (!a) return Value{};
    std::vector<double> out(static_cast<size_t>(a->count()));
    // Raises every element to the second argument's number, keeping A's shape.
    matrix::power_elements(a->values(), args.a[1].number(), out);
    return result_of(store_destination(interp, target, Dest::like(*a), std::move(out)));
}

// ---- reductions and comparison ----

Value reduction(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return Value{};
    const std::string name = matrix_name(interp, args, 0);
    // Trace needs a 2D matrix, while the other reductions also accept vectors.
    if (id == BuiltinId::Mxtrace) {
        const auto a = matrix_operand(interp, name, Shape::Matrix, "Invalid numeric matrix");
        return a ? Value::of_number(matrix::trace(a->ref)) : Value{};
    }
    const auto a =
        matrix_operand(interp, name, Shape::VectorOrMatrix, "Invalid numeric vector/matrix");
    if (!a) return Value{};
    const std::span<const double> x = a->values();
    if (id == BuiltinId::Mxisum) return Value::of_number(matrix::sum(x));
    if (id == BuiltinId::Mxiprod) return Value::of_number(matrix::product(x));
    if (id == BuiltinId::Mxmean) return Value::of_number(matrix::mean(x));
    if (id == BuiltinId::Mxmin) return Value::of_number(matrix::min_element(x));
    if (id == BuiltinId::Mxmax) return Value::of_number(matrix::max_element(x));
    // Any id not tested above falls through to the norm, and in the table that id is MXNORM.
    return Value::of_number(matrix::norm(x));
}

// Never reports: anything that is not two numeric arrays of one shape is unequal.
Value equal(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return Value::of_boolean(false);
    // The optional third argument is the tolerance. Otherwise the library default applies.
    const double tol = args.has(2) ? args.a[2].number() : matrix::kDefaultTolerance;
    const auto a = find_matrix(interp, matrix_name(interp, args, 0), Shape::VectorOrMatrix);
    const auto b = find_matrix(interp, matrix_name(interp, args, 1), Shape::VectorOrMatrix);
    // Shapes must agree in kind and in both dimensions, so a vector and a matrix holding the same
    // values are still unequal.
    if (!a || !b || a->is_vector != b->is_vector || a->ref.rows != b->ref.rows ||
        a->ref.cols != b->ref.cols)
        return Value::of_boolean(false);
    return Value::of_boolean(matrix::equal_within(a->values(), b->values(), tol));
}

// ---- shape queries: any array, numeric or string; 0 when there is none ----

Value shape_query(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return Value{};
    // Looks up the named array whatever its element type, so string arrays answer too.
    const ArrayRecord* a = interp.arrays.find_array(matrix_name(interp, args, 0));
    if (a == nullptr) return Value{};
    // Rows are clamped at 0 before being reported.
    const int64_t rows = std::max<int64_t>(a->rows(), 0);
    const int64_t cols = a->columns();
    if (id == BuiltinId::Mxrows) return Value::of_number(static_cast<double>(rows));
    // A square array reports its size: 3x3 gives 3, and 2x3 gives 0.
    if (id == BuiltinId::Mxorder)
        return Value::of_number(rows == cols ? static_cast<double>(rows) : 0.0);
    // MXCOLUMNS and MXCOLS both reach this line and give the same column count.
    return Value::of_number(static_cast<double>(cols));
}

Value print(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return Value{};
    // Without a second argument the format is an empty string, which print_matrix receives as it
    // is.
    const std::string format = args.has(1) ? args.a[1].text() : std::string();
    print_matrix(interp, matrix_name(interp, args, 0), format);
    // print_matrix is not checked, so the call reports success once it has run.
    return result_of(true);
}

// ---- the table ----

struct MatrixEntry {
    BuiltinId id;
    MatrixFunction function;
};

// Maps each matrix id to its handler. Several ids share one handler that branches on the id it is
// given; for example, reduction serves seven ids.
constexpr std::array kMatrixEntries{
    MatrixEntry{BuiltinId::Mxdim, dim_zeros},
    MatrixEntry{BuiltinId::Mxzeros, dim_zeros},
    MatrixEntry{BuiltinId::Mxones, ones_rnd},
    MatrixEntry{BuiltinId::Mxrnd, ones_rnd},
    MatrixEntry{BuiltinId::Mxid, identity},
    MatrixEntry{BuiltinId::Mxlinspace, linspace},
    MatrixEntry{BuiltinId::Mxcopy, copy},
    MatrixEntry{BuiltinId::Mxtrans, transpose},
    MatrixEntry{BuiltinId::Mxreshape, reshape},
    MatrixEntry{BuiltinId::Mxouter, outer},
    MatrixEntry{BuiltinId::Mxdiag, diagonal},
    MatrixEntry{BuiltinId::Mxrow, row_column},
    MatrixEntry{BuiltinId::Mxcol, row_column},
    MatrixEntry{BuiltinId::Mxadd, elementwise},
    MatrixEntry{BuiltinId::Mxsub, elementwise},
    MatrixEntry{BuiltinId::Mxhadamard, elementwise},
    MatrixEntry{BuiltinId::Mxdivel, elementwise},
    MatrixEntry{BuiltinId::Mxscale, scale},
    MatrixEntry{BuiltinId::Mxpowel, power_elements},
    MatrixEntry{BuiltinId::Mxisum, reduction},
    MatrixEntry{BuiltinId::Mxiprod, reduction},
    MatrixEntry{BuiltinId::Mxmean, reduction},
    MatrixEntry{BuiltinId::Mxmin, reduction},
    MatrixEntry{BuiltinId::Mxmax, reduction},
    MatrixEntry{BuiltinId::Mxnorm, reduction},
    MatrixEntry{BuiltinId::Mxtrace, reduction},
    MatrixEntry{BuiltinId::Mxequal, equal},
    MatrixEntry{BuiltinId::Mxrows, shape_query},
    MatrixEntry{BuiltinId::Mxcolumns, shape_query},
    MatrixEntry{BuiltinId::Mxcols, shape_query},
    MatrixEntry{BuiltinId::Mxorder, shape_query},
    MatrixEntry{BuiltinId::Mxprint, print},
    MatrixEntry{BuiltinId::Mxprod, mx_prod},
    MatrixEntry{BuiltinId::Mxpow, mx_pow},
    MatrixEntry{BuiltinId::Mxdot, mx_dot},
    MatrixEntry{BuiltinId::Mxcross, mx_cross},
    MatrixEntry{BuiltinId::Mxdet, mx_det},
    MatrixEntry{BuiltinId::Mxinv, mx_inv},
    MatrixEntry{BuiltinId::Mxsolve, mx_solve},
    MatrixEntry{BuiltinId::Mxrank, mx_rank},
    MatrixEntry{BuiltinId::Mxsym, mx_sym},
    MatrixEntry{BuiltinId::Mxlu, mx_lu},
    MatrixEntry{BuiltinId::Mxqr, mx_qr},
    MatrixEntry{BuiltinId::Mxcholesky, mx_cholesky},
    MatrixEntry{BuiltinId::Mxjacobi, mx_jacobi},
    MatrixEntry{BuiltinId::Mxvander, mx_vander},
};

// Built at compile time, and ids without a row stay null.
constexpr std::array<MatrixFunction, kBuiltinCount> kMatrixById = [] {
    std::array<MatrixFunction, kBuiltinCount> table{};
    // A repeated id would keep the later function.
    for (const MatrixEntry& e : kMatrixEntries) table[static_cast<size_t>(e.id)] = e.function;
    return table;
}();

// Which ids have an entry. Checked through flags rather than the pointers:
// the address of a function defined in another file is no constant.
constexpr std::array<bool, kBuiltinCount> kHasEntry = [] {
    // Flags mirror kMatrixById slot for slot, so the compile-time check below sees the same set of
    // ids.
    std::array<bool, kBuiltinCount> table{};
    for (const MatrixEntry& e : kMatrixEntries) table[static_cast<size_t>(e.id)] = true;
    return table;
}();

// Every name builtins.def puts in the matrix group has its function here.
constexpr bool every_matrix_builtin_has_a_function() {
// Expands once per line of builtins.def. A matrix-group name with no row in kMatrixEntries makes
// the function return false and fails the static_assert.
#define MIRVEL_BUILTIN(id, name, group)                   \
    if (BuiltinGroup::group == BuiltinGroup::Matrix &&    \
        !kHasEntry[static_cast<size_t>(BuiltinId::id)]) { \
        return false;                                     \
    }
#include "eval/builtins.def"
#undef MIRVEL_BUILTIN
    return true;
}
static_assert(every_matrix_builtin_has_a_function(), "a matrix built-in has no function");

}  // namespace

Value call_matrix_builtin(Interpreter& interp, BuiltinId id, const CallArgs& args) {
    // Direct lookup by id, so id must be below kBuiltinCount.
    const MatrixFunction function = kMatrixById[static_cast<size_t>(id)];
    // An id with no handler gets neutral_result's answer instead of a call.
    if (function == nullptr) return neutral_result(id);
    // The id is passed on so that shared handlers such as elementwise or shape_query can choose
    // their branch.
    return function(interp, id, args);
}

}  // namespace mirvel
