// Matrix kernels for products and elimination: the product and integer power,
// dot and cross products, determinant, inverse, solving and rank. Elimination
// works on a private copy; a pivot is the largest magnitude in its column, the
// uppermost row on ties, and one below kPivotThreshold counts as zero.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "numeric/matrix.h"

namespace mirvel::matrix {
namespace {

// Row of the largest |m(row, col)| for row in [from, m.rows); the first on ties.
int64_t pivot_row(const Matrix& m, int64_t col, int64_t from) {
    int64_t best = from;
    double best_magnitude = std::fabs(m(from, col));
    for (int64_t r = from + 1; r < m.rows; ++r) {
        const double magnitude = std::fabs(m(r, col));
        if (magnitude > best_magnitude) {
            best = r;
            best_magnitude = magnitude;
        }
    }
    return best;
}

void swap_rows(Matrix& m, int64_t a, int64_t b, int64_t from_col) {
    for (int64_t j = from_col; j < m.cols; ++j) std::swap(m(a, j), m(b, j));
}

// row r -= f * row p over columns [from_col, cols).
void subtract_row(Matrix& m, int64_t r, int64_t p, double f, int64_t from_col) {
    double* target = &m(r, 0);
    const double* source = &m(p, 0);
    for (int64_t j = from_col; j < m.cols; ++j) target[j] -= f * source[j];
}

Matrix copy_of(MatrixRef a) {
    Matrix m(a.rows, a.cols);
    if (!a.data.empty()) std::memcpy(m.data.data(), a.data.data(), a.data.size_bytes());
    return m;
}

bool same_bits(std::span<const double> a, std::span<const double> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

}  // namespace

// i-k-j order: the innermost loop runs along a row of b and of out, so it is
// contiguous and vectorises, and out(i, j) still sums over k in increasing
// order. A zero of a is skipped, so it never multiplies an infinity of b.
void multiply(MatrixRef a, MatrixRef b, std::span<double> out) {
    const int64_t cols = b.cols;
    for (int64_t i = 0; i < a.rows; ++i) {
        double* __restrict target = out.data() + i * cols;
        for (int64_t k = 0; k < a.cols; ++k) {
            const double x = a(i, k);
            if (x == 0.0) continue;
            const double* __restrict source = b.data.data() + k * cols;
            for (int64_t j = 0; j < cols; ++j) target[j] += x * source[j];
        }
    }
}

// Each power is the previous one times a, exactly as n - 1 products would
// give it. The sequence is deterministic, so once a power repeats an earlier
// one bit for bit (a fixed point, or a cycle such as a permutation's) the rest
// is known and the remaining products are skipped.
Matrix power(MatrixRef a, int64_t n) {
    Matrix result(a.rows, a.cols);
    if (n == 0) {
        set_identity(result.data, a.rows);
        return result;
    }
    result = copy_of(a);
    Matrix next(a.rows, a.cols);
    for (int64_t k = 2; k <= n; ++k) {
        std::fill(next.data.begin(), next.data.end(), 0.0);
        multiply(result.ref(), a, next.data);
        std::swap(result.data, next.data);
        // result is now a^k and next a^(k-1).
        if (same_bits(result.data, next.data)) break;  // every later power is the same
        if (same_bits(result.data, a.data)) {
            // a^k = a^1: the powers repeat with period k - 1.
            const int64_t period = k - 1;
            const int64_t left = (n - k) % period;
            for (int64_t s = 0; s < left; ++s) {
                std::fill(next.data.begin(), next.data.end(), 0.0);
                multiply(result.ref(), a, next.data);
                std::swap(result.data, next.data);
            }
            break;
        }
    }
    return result;
}

double dot(std::span<const double> u, std::span<const double> v) {
    double total = 0.0;
    for (size_t i = 0; i < u.size(); ++i) total += u[i] * v[i];
    return total;
}

void cross(std::span<const double> u, std::span<const double> v, std::span<double> out) {
    const double x = u[1] * v[2] - u[2] * v[1];
    const double y = u[2] * v[0] - u[0] * v[2];
    const double z = u[0] * v[1] - u[1] * v[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

double determinant(MatrixRef a) {
    Matrix m = copy_of(a);
    const int64_t n = m.rows;
    double det = 1.0;
    for (int64_t p = 0; p < n; ++p) {
        const int64_t q = pivot_row(m, p, p);
        if (std::fabs(m(q, p)) < kPivotThreshold) return 0.0;
        if (q != p) {
            swap_rows(m, p, q, p);
            det = -det;
        }
        det *= m(p, p);
        for (int64_t r = p + 1; r < n; ++r) {
            const double f = m(r, p) / m(p, p);
            subtract_row(m, r, p, f, p + 1);
        }
    }
    return det;
}

bool invert(MatrixRef a, std::span<double> out) {
    const int64_t n = a.rows;
    Matrix m(n, 2 * n);
    for (int64_t i = 0; i < n; ++i) {
        for (int64_t j = 0; j < n; ++j) m(i, j) = a(i, j);
        m(i, n + i) = 1.0;
    }
    for (int64_t p = 0; p < n; ++p) {
        const int64_t q = pivot_row(m, p, p);
        if (std::fabs(m(q, p)) < kPivotThreshold) return false;
        if (q != p) swap_rows(m, p, q, 0);
        const double pivot = m(p, p);
        for (int64_t j = 0; j < 2 * n; ++j) m(p, j) /= pivot;
        for (int64_t r = 0; r < n; ++r) {
            if (r == p) continue;
            const double f = m(r, p);
            subtract_row(m, r, p, f, 0);
        }
    }
    for (int64_t i = 0; i < n; ++i) {
        for (int64_t j = 0; j < n; ++j) out[static_cast<size_t>(i * n + j)] = m(i, n + j);
    }
    return true;
}

bool solve(MatrixRef a, std::span<const double> b, std::span<double> x) {
    const int64_t n = a.rows;
    Matrix m(n, n + 1);
    for (int64_t i = 0; i < n; ++i) {
        for (int64_t j = 0; j < n; ++j) m(i, j) = a(i, j);
        m(i, n) = b[static_cast<size_t>(i)];
    }
    for (int64_t p = 0; p < n; ++p) {
        const int64_t q = pivot_row(m, p, p);
        if (std::fabs(m(q, p)) < kPivotThreshold) return false;
        if (q != p) swap_rows(m, p, q, p);
        for (int64_t r = p + 1; r < n; ++r) {
            const double f = m(r, p) / m(p, p);
            subtract_row(m, r, p, f, p + 1);
        }
    }
    for (int64_t i = n - 1; i >= 0; --i) {
        double s = 0.0;
        for (int64_t k = i + 1; k < n; ++k) s += m(i, k) * x[static_cast<size_t>(k)];
        x[static_cast<size_t>(i)] = (m(i, n) - s) / m(i, i);
    }
    return true;
}

int64_t rank(MatrixRef a) {
    Matrix m = copy_of(a);
    int64_t result = 0;
    int64_t row = 0;
    for (int64_t p = 0; p < m.cols && row < m.rows; ++p) {
        const int64_t q = pivot_row(m, p, row);
        if (std::fabs(m(q, p)) < kPivotThreshold) continue;
        if (q != row) swap_rows(m, row, q, p);
        for (int64_t r = row + 1; r < m.rows; ++r) {
            const double f = m(r, p) / m(row, p);
            subtract_row(m, r, row, f, p);
        }
        ++result;
        ++row;
    }
    return result;
}

}  // namespace mirvel::matrix
