// The matrix built-ins of linear algebra: product and power, dot and cross
// products, determinant, inverse, solving, rank, LU, QR, Cholesky, Jacobi
// eigenvalues, the symmetry test and the Vandermonde matrix.
#include <string>
#include <utility>

#include "driver/interpreter.h"
#include "eval/arguments.h"
#include "eval/matrix_builtins.h"
#include "eval/matrix_operands.h"

namespace mirvel {
namespace {

using Shape = OperandShape;
using Dest = DestinationShape;

// A numeric matrix operand, reporting `invalid` otherwise.
std::optional<MatrixOperand> matrix_argument(Interpreter& interp, const CallArgs& args,
                                             int32_t index, const char* invalid) {
    // Requests a 2D shape. matrix_operand is given the caller's invalid text and yields nullopt
    // when the named array does not qualify.
    return matrix_operand(interp, matrix_name(interp, args, index), Shape::Matrix, invalid);
}

// A numeric square matrix operand: `invalid` or `not_square` otherwise.
std::optional<MatrixOperand> square_argument(Interpreter& interp, const CallArgs& args,
                                             int32_t index, const char* invalid,
                                             const char* not_square) {
    auto a = matrix_argument(interp, args, index, invalid);
    // A missing operand is passed through unchanged, since matrix_argument already reported it.
    // Only the squareness failure is reported here.
    if (a && !a->ref.is_square()) {
        interp.report(not_square);
        return std::nullopt;
    }
    return a;
}

// Stores a factorisation's results in order; the first failure ends it.
bool store_all(Interpreter& interp,
               std::initializer_list<std::pair<std::string, matrix::Matrix*>> out) {
    // Pairs are stored in the order given, so for LU the L matrix is written before U. A failed
    // store returns at once and leaves the later names untouched.
    for (const auto& [name, m] : out) {
        // The shape comes from each matrix's rows and cols, and its data is moved out, so the
        // caller's matrices are not to be read after this.
        if (!store_destination(interp, name, Dest::matrix(m->rows, m->cols), std::move(m->data)))
            return false;
    }
    return true;
}

}  // namespace

Value mx_prod(Interpreter& interp, BuiltinId, const CallArgs& args) {
    // Three arguments are needed: A, B and the destination name.
    if (!needs_arguments(args, 3)) return Value{};
    const std::string target = matrix_name(interp, args, 2);
    const char* invalid = "Invalid 2D numeric matrix in MXPROD";
    const auto a = matrix_argument(interp, args, 0, invalid);
    if (!a) return Value{};
    const auto b = matrix_argument(interp, args, 1, invalid);
    if (!b) return Value{};
    // The inner dimensions must agree. A 2x3 A with a 3x4 B passes and gives a 2x4 result, while a
    // 2x3 A with a 2x3 B is reported.
    if (a->ref.cols != b->ref.rows) {
        interp.report("Dimension mismatch in MXPROD (cols of A must equal rows of B)");
        return Value{};
    }
    const Dest shape = Dest::matrix(a->ref.rows, b->ref.cols);
    // The destination is checked before the rows*cols output buffer is allocated, so a rejected
    // target costs no work.
    if (!destination_fits(interp, target, shape)) return Value{};
    // Zero-filled before multiply writes the product into it, row by row in the destination's
    // order.
    std::vector<double> out(static_cast<size_t>(shape.count()), 0.0);
    matrix::multiply(a->ref, b->ref, out);
    return result_of(store_destination(interp, target, shape, std::move(out)));
}

// The power is computed from A before B is created, so MXPOW(A, n, A) works
// in place like every other matrix function.
Value mx_pow(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 3)) return Value{};
    const std::string target = matrix_name(interp, args, 2);
    const auto a = matrix_argument(interp, args, 0, "Invalid 2D numeric matrix");
    if (!a) return Value{};
    // The exponent is read from the raw second argument. 0 is accepted, and only negatives are
    // refused.
    const int32_t n = integer_argument(args.a[1]);
    if (!a->ref.is_square() || n < 0) {
        interp.report("MXPOW requires square matrix and exponent >= 0");
        return Value{};
    }
    // The power is a new matrix, and its rows and cols set the destination shape.
    matrix::Matrix result = matrix::power(a->ref, n);
    return result_of(store_destination(interp, target, Dest::matrix(result.rows, result.cols),
                                       std::move(result.data)));
}

Value mx_dot(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return Value{};
    const char* invalid = "Invalid numeric vectors in MXDOT";
    const auto u = matrix_operand(interp, matrix_name(interp, args, 0), Shape::Vector, invalid);
    if (!u) return Value{};
    const auto v = matrix_operand(interp, matrix_name(interp, args, 1), Shape::Vector, invalid);
    if (!v) return Value{};
    // Only the element counts are compared. Both operands have already been accepted as vectors.
    if (u->count() != v->count()) {
        interp.report("Dimension mismatch in MXDOT");
        return Value{};
    }
    // The dot product is returned as a number, and nothing is stored.
    return Value::of_number(matrix::dot(u->values(), v->values()));
}

Value mx_cross(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 3)) return Value{};
    const std::string target = matrix_name(interp, args, 2);
    const char* invalid = "Invalid numeric vectors in MXCROSS";
    const auto u = matrix_operand(interp, matrix_name(interp, args, 0), Shape::Vector, invalid);
    if (!u) return Value{};
    const auto v = matrix_operand(interp, matrix_name(interp, args, 1), Shape::Vector, invalid);
    if (!v) return Value{};
    // Both operands must have exactly three elements. A 2-element vector is reported before any
    // product is computed.
    if (u->count() != 3 || v->count() != 3) {
        interp.report("MXCROSS requires 3D vectors");
        return Value{};
    }
    // Three values, stored below as a 3-element vector.
    std::vector<double> out(3);
    matrix::cross(u->values(), v->values(), out);
    return result_of(store_destination(interp, target, Dest::vector(3), std::move(out)));
}

Value mx_det(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return Value{};
    const auto a = square_argument(interp, args, 0, "Invalid 2D numeric matrix in MXDET",
                                   "Matrix must be square for MXDET");
    if (!a) return Value{};
    // The determinant is returned directly, and no destination is written.
    return Value::of_number(matrix::determinant(a->ref));
}

Value mx_inv(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return Value{};
    const std::string target = matrix_name(interp, args, 1);
    const auto a = square_argument(interp, args, 0, "Invalid 2D numeric matrix in MXINV",
                                   "Matrix must be square for MXINV");
    if (!a) return Value{};
    // Sized to A's element count. An n x n inverse has the same count and, through Dest::like, the
    // same shape as A.
    std::vector<double> out(static_cast<size_t>(a->count()));
    // A singular A is reported and nothing is stored, so the destination keeps its old contents.
    if (!matrix::invert(a->ref, out)) {
        interp.report("Singular matrix in MXINV");
        return Value{};
    }
    return result_of(store_destination(interp, target, Dest::like(*a), std::move(out)));
}

Value mx_solve(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 3)) return Value{};
    const std::string target = matrix_name(interp, args, 2);
    const char* invalid = "Invalid vector/matrix in MXSOLVE";
    // Both lookups are made before either is checked. A failure of either one gives the single
    // shared message.
    const auto a = find_matrix(interp, matrix_name(interp, args, 0), Shape::Matrix);
    // b may be looked up as a vector or a matrix, but only a vector passes the check below.
    const auto b = find_matrix(interp, matrix_name(interp, args, 1), Shape::VectorOrMatrix);
    if (!a || !b) {
        interp.report(invalid);
        return Value{};
    }
    if (!a->ref.is_square()) {
        interp.report("MXSOLVE requires a square coefficient matrix A");
        return Value{};
    }
    // A matrix b, or a vector whose length differs from A's row count, is reported. For example, a
    // 3x3 A needs a 3-element b.
    if (!b->is_vector || b->count() != a->ref.rows) {
        interp.report("Dimension mismatch in MXSOLVE (size of b must match rows of A)");
        return Value{};
    }
    std::vector<double> x(static_cast<size_t>(a->ref.rows));
    // solve writes the n unknowns into x. A false return means there is no unique solution, and
    // nothing is stored.
    if (!matrix::solve(a->ref, b->values(), x)) {
        interp.report("Singular or inconsistent system in MXSOLVE");
        return Value{};
    }
    // A failed store is reported here with its own MXSOLVE message.
    if (!store_destination(interp, target, Dest::vector(a->ref.rows), std::move(x))) {
        interp.report("Type mismatch in MXSOLVE destination");
        return Value{};
    }
    return result_of(true);
}

Value mx_rank(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 1)) return Value{};
    const auto a = matrix_argument(interp, args, 0, "Invalid 2D numeric matrix");
    if (!a) return Value{};
    // The rank is returned as a number, not stored.
    return Value::of_number(static_cast<double>(matrix::rank(a->ref)));
}

Value mx_sym(Interpreter& interp, BuiltinId, const CallArgs& args) {
    // Every failure answers false rather than an empty Value, so MXSYM always yields a boolean.
    if (!needs_arguments(args, 1)) return Value::of_boolean(false);
    // The optional tolerance is the second argument's number as given. Without it, the library
    // default applies.
    const double tol = args.has(1) ? args.a[1].number() : matrix::kDefaultTolerance;
    const auto a = matrix_argument(interp, args, 0, "Invalid 2D numeric matrix in MXSYM");
    if (!a) return Value::of_boolean(false);
    return Value::of_boolean(matrix::is_symmetric(a->ref, tol));
}

Value mx_lu(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 3)) return Value{};
    const std::string l_name = matrix_name(interp, args, 1);
    const std::string u_name = matrix_name(interp, args, 2);
    const auto a = square_argument(interp, args, 0, "Invalid 2D numeric matrix in MXLU",
                                   "Matrix must be square for MXLU");
    if (!a) return Value{};
    matrix::Matrix l;
    matrix::Matrix u;
    // lu fills l and u. A false return means a zero pivot, and the factors are then dropped
    // unstored.
    if (!matrix::lu(a->ref, l, u)) {
        interp.report("Zero pivot encountered in MXLU");
        return Value{};
    }
    // L is stored before U, so if storing L fails, U is not written.
    return result_of(store_all(interp, {{l_name, &l}, {u_name, &u}}));
}

Value mx_qr(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 3)) return Value{};
    const std::string q_name = matrix_name(interp, args, 1);
    const std::string r_name = matrix_name(interp, args, 2);
    const auto a = matrix_argument(interp, args, 0, "Invalid 2D numeric matrix in MXQR");
    if (!a) return Value{};
    // A needs at least as many rows as columns: a 3x2 matrix passes, and a 2x3 matrix is reported.
    if (a->ref.rows < a->ref.cols) {
        interp.report("MXQR requires rows >= columns");
        return Value{};
    }
    matrix::Matrix q;
    matrix::Matrix r;
    // qr fills q and r. A false return is reported as dependent columns, and neither factor is
    // stored.
    if (!matrix::qr(a->ref, q, r)) {
        interp.report("Linearly dependent columns in MXQR");
        return Value{};
    }
    return result_of(store_all(interp, {{q_name, &q}, {r_name, &r}}));
}

Value mx_cholesky(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 2)) return Value{};
    const std::string l_name = matrix_name(interp, args, 1);
    const auto a = square_argument(interp, args, 0, "Invalid 2D numeric matrix in MXCHOLESKY",
                                   "Matrix must be square for MXCHOLESKY");
    if (!a) return Value{};
    // Symmetry is checked with the default tolerance before factoring. A nonsymmetric A therefore
    // gets its own message and never reaches cholesky.
    if (!matrix::is_symmetric(a->ref, matrix::kDefaultTolerance)) {
        interp.report("Matrix must be symmetric for MXCHOLESKY");
        return Value{};
    }
    matrix::Matrix l;
    // A false return is reported as not positive definite, and nothing is stored.
    if (!matrix::cholesky(a->ref, l)) {
        interp.report("Matrix is not positive definite in MXCHOLESKY");
        return Value{};
    }
    return result_of(store_all(interp, {{l_name, &l}}));
}

Value mx_jacobi(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 3)) return Value{};
    const std::string e_name = matrix_name(interp, args, 1);
    const std::string v_name = matrix_name(interp, args, 2);
    const auto a = square_argument(interp, args, 0, "Invalid 2D numeric matrix in MXJACOBI",
                                   "Matrix must be square for MXJACOBI");
    if (!a) return Value{};
    // The same default-tolerance symmetry test as MXCHOLESKY, made before jacobi runs.
    if (!matrix::is_symmetric(a->ref, matrix::kDefaultTolerance)) {
        interp.report("Matrix must be symmetric for MXJACOBI");
        return Value{};
    }
    std::vector<double> values;
    matrix::Matrix v;
    // jacobi fills values with the eigenvalues and fills v with a matrix that is stored under the
    // second name.
    matrix::jacobi(a->ref, values, v);
    // The eigenvalue vector's length is whatever jacobi produced.
    const Dest e_shape = Dest::vector(static_cast<int64_t>(values.size()));
    // Eigenvalues are stored first. If that fails, the call returns before the second destination
    // is touched.
    if (!store_destination(interp, e_name, e_shape, std::move(values))) return Value{};
    return result_of(store_all(interp, {{v_name, &v}}));
}

Value mx_vander(Interpreter& interp, BuiltinId, const CallArgs& args) {
    if (!needs_arguments(args, 3)) return Value{};
    const std::string target = matrix_name(interp, args, 2);
    const auto x = matrix_operand(interp, matrix_name(interp, args, 0), Shape::Vector,
                                  "Invalid 1D numeric vector in MXVANDER");
    if (!x) return Value{};
    // Degree 0 is allowed and gives a single column.
    const int32_t degree = integer_argument(args.a[1]);
    if (degree < 0) {
        interp.report("Invalid polynomial degree in MXVANDER");
        return Value{};
    }
    // One column per power from 0 to degree: 4 points at degree 2 give a 4x3 matrix. The +1 is
    // done in 64 bits.
    const Dest shape = Dest::matrix(x->count(), int64_t{degree} + 1);
    // Checked before the buffer is allocated, as in MXPROD.
    if (!destination_fits(interp, target, shape)) return Value{};
    std::vector<double> out(static_cast<size_t>(shape.count()));
    matrix::vandermonde(x->values(), degree, out);
    return result_of(store_destination(interp, target, shape, std::move(out)));
}

}  // namespace mirvel
