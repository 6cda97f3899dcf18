// Matrix kernels: pure arithmetic over row-major storage of doubles. Element
// (i, j) of an r-by-c matrix is at i * c + j; a vector is a one-column matrix.
// Nothing here knows about names, arrays or messages: the built-in layer looks
// the operands up, checks them, calls one kernel and stores the result.
//
// Every kernel reads its operands completely before it writes its output, and
// outputs are separate storage, so an operand may later be stored back under
// its own name. Sums run in storage order, one element at a time, so results
// are the same on every machine and with every optimisation level.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace mirvel::matrix {

// Smallest pivot, QR column norm or Cholesky diagonal taken as non-zero.
inline constexpr double kPivotThreshold = 1e-12;
// Default tolerance of the comparisons (MXEQUAL, MXSYM, the symmetry precondition).
inline constexpr double kDefaultTolerance = 1e-9;
// Jacobi stops once every off-diagonal magnitude is below this.
inline constexpr double kJacobiThreshold = 1e-13;
// Jacobi gives up after this many rotations per element (n * n * 50 in all).
inline constexpr int64_t kJacobiRotationsPerElement = 50;

// A read-only view of r-by-c row-major doubles.
struct MatrixRef {
    std::span<const double> data;
    int64_t rows = 0;
    int64_t cols = 0;

    double operator()(int64_t i, int64_t j) const {
        return data[static_cast<size_t>(i * cols + j)];
    }
    bool is_square() const { return rows == cols; }
};

// Owned r-by-c working storage, zero-filled.
struct Matrix {
    int64_t rows = 0;
    int64_t cols = 0;
    std::vector<double> data;

    Matrix() = default;
    Matrix(int64_t r, int64_t c) : rows(r), cols(c), data(static_cast<size_t>(r * c), 0.0) {}

    double& operator()(int64_t i, int64_t j) { return data[static_cast<size_t>(i * cols + j)]; }
    double operator()(int64_t i, int64_t j) const {
        return data[static_cast<size_t>(i * cols + j)];
    }
    MatrixRef ref() const { return {data, rows, cols}; }
};

// ---- creation and rearranging (matrix_elementwise.cpp) ----

// out is n-by-n (zero-filled by the caller): ones on the diagonal.
void set_identity(std::span<double> out, int64_t n);
// n = out.size() points from a to b: a + i * step, the last one exactly b.
void linspace(std::span<double> out, double a, double b);
// out(j, i) = a(i, j); out has a.cols rows.
void transpose(MatrixRef a, std::span<double> out);
// out(i, j) = u(i) v(j), len(u)-by-len(v).
void outer(std::span<const double> u, std::span<const double> v, std::span<double> out);
// out(i) = a(i, i) for i below min(rows, cols).
void diagonal_of(MatrixRef a, std::span<double> out);
// out is n-by-n (zero-filled by the caller) with v on the diagonal.
void diagonal_matrix(std::span<const double> v, std::span<double> out);

// ---- element-wise (matrix_elementwise.cpp); all spans have the same length ----

void add(std::span<const double> a, std::span<const double> b, std::span<double> out);
void subtract(std::span<const double> a, std::span<const double> b, std::span<double> out);
void scale(std::span<const double> a, double k, std::span<double> out);
void hadamard(std::span<const double> a, std::span<const double> b, std::span<double> out);
// out(i) = a(i) / b(i) in storage order up to the first zero of b; returns that
// zero's position (the elements from it on are left alone) or -1.
int64_t divide_elements(std::span<const double> a, std::span<const double> b,
                        std::span<double> out);
void power_elements(std::span<const double> a, double p, std::span<double> out);

// ---- reductions and comparison (matrix_elementwise.cpp) ----

double sum(std::span<const double> a);
double product(std::span<const double> a);
double mean(std::span<const double> a);  // 0 without elements
// The first smallest element (a NaN counts as smaller than anything before it)
// and the first largest; 0 without elements.
double min_element(std::span<const double> a);
double max_element(std::span<const double> a);
double norm(std::span<const double> a);  // square root of the sum of squares
double trace(MatrixRef a);
// Whether a and b are equal (equal infinities too) or differ by at most tol (a
// difference of exactly tol passes). A NaN is close to nothing: a comparison
// that let it pass would call a matrix of NaNs equal to any other.
bool close_enough(double a, double b, double tol);
// Whether every pair of elements is close enough.
bool equal_within(std::span<const double> a, std::span<const double> b, double tol);

// ---- products and elimination (matrix_linalg.cpp) ----

// out = a b, a.cols == b.rows; out is a.rows-by-b.cols and zero-filled by the
// caller. Zero elements of a are skipped entirely.
void multiply(MatrixRef a, MatrixRef b, std::span<double> out);
// a to the power n >= 0 (square a) by n - 1 successive products.
Matrix power(MatrixRef a, int64_t n);
double dot(std::span<const double> u, std::span<const double> v);
// out = u x v for three-element u, v.
void cross(std::span<const double> u, std::span<const double> v, std::span<double> out);
// Gaussian elimination with partial pivoting; 0 when a pivot is below the threshold.
double determinant(MatrixRef a);
// Gauss-Jordan on [a | I]. False (out untouched) when a is singular.
bool invert(MatrixRef a, std::span<double> out);
// Solves a x = b (n = b.size() = a.rows). False (x untouched) when singular.
bool solve(MatrixRef a, std::span<const double> b, std::span<double> x);
int64_t rank(MatrixRef a);

// ---- decompositions and special matrices (matrix_decomp.cpp) ----

bool is_symmetric(MatrixRef a, double tol);
// Doolittle without row exchanges. False on a pivot below the threshold.
bool lu(MatrixRef a, Matrix& l, Matrix& u);
// Modified Gram-Schmidt, rows >= cols. False on a column norm below the threshold.
bool qr(MatrixRef a, Matrix& q, Matrix& r);
// Lower-triangular l with a = l l^T. False when a is not positive definite.
bool cholesky(MatrixRef a, Matrix& l);
// Classical Jacobi on a symmetric a: eigenvalues in descending order, v's
// column k the eigenvector of values[k].
void jacobi(MatrixRef a, std::vector<double>& values, Matrix& v);
// out is len(x)-by-(degree + 1): out(i, k) = x(i)^k by repeated multiplication.
void vandermonde(std::span<const double> x, int64_t degree, std::span<double> out);

}  // namespace mirvel::matrix
