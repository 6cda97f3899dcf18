// Matrix kernels for factorisations and special matrices: the symmetry test,
// LU (Doolittle, no row exchanges), QR (modified Gram-Schmidt), Cholesky,
// classical Jacobi eigenvalues and the Vandermonde matrix. Each works on its
// own storage and leaves its outputs alone when it fails.
#include <cassert>
#include <cmath>
#include <cstddef>
#include <utility>

#include "numeric/matrix.h"

namespace mirvel::matrix {

// Pairs are compared row by row above the diagonal; the first pair that is
// not close enough decides.
bool is_symmetric(MatrixRef a, double tol) {
    if (!a.is_square()) return false;
    for (int64_t i = 0; i < a.rows; ++i) {
        for (int64_t j = i + 1; j < a.cols; ++j) {
            if (!close_enough(a(i, j), a(j, i), tol)) return false;
        }
    }
    return true;
}

bool lu(MatrixRef a, Matrix& l_out, Matrix& u_out) {
    const int64_t n = a.rows;
    Matrix l(n, n);
    Matrix u(n, n);
    for (int64_t i = 0; i < n; ++i) {
        for (int64_t k = i; k < n; ++k) {
            double s = 0.0;
            for (int64_t j = 0; j < i; ++j) s += l(i, j) * u(j, k);
            u(i, k) = a(i, k) - s;
        }
        if (std::fabs(u(i, i)) < kPivotThreshold) return false;
        l(i, i) = 1.0;
        for (int64_t k = i + 1; k < n; ++k) {
            double s = 0.0;
            for (int64_t j = 0; j < i; ++j) s += l(k, j) * u(j, i);
            l(k, i) = (a(k, i) - s) / u(i, i);
        }
    }
    l_out = std::move(l);
    u_out = std::move(u);
    return true;
}

bool qr(MatrixRef a, Matrix& q_out, Matrix& r_out) {
    const int64_t m = a.rows;
    const int64_t n = a.cols;
    Matrix q(m, n);
    for (size_t k = 0; k < a.data.size(); ++k) q.data[k] = a.data[k];
    Matrix r(n, n);
    for (int64_t i = 0; i < n; ++i) {
        double squares = 0.0;
        for (int64_t row = 0; row < m; ++row) squares += q(row, i) * q(row, i);
        const double column_norm = std::sqrt(squares);
        if (column_norm < kPivotThreshold) return false;
        r(i, i) = column_norm;
        for (int64_t row = 0; row < m; ++row) q(row, i) /= column_norm;
        for (int64_t j = i + 1; j < n; ++j) {
            double projection = 0.0;
            for (int64_t row = 0; row < m; ++row) projection += q(row, j) * q(row, i);
            r(i, j) = projection;
            for (int64_t row = 0; row < m; ++row) q(row, j) -= projection * q(row, i);
        }
    }
    q_out = std::move(q);
    r_out = std::move(r);
    return true;
}

bool cholesky(MatrixRef a, Matrix& l_out) {
    const int64_t n = a.rows;
    Matrix l(n, n);
    for (int64_t i = 0; i < n; ++i) {
        for (int64_t j = 0; j <= i; ++j) {
            double s = 0.0;
            for (int64_t k = 0; k < j; ++k) s += l(j, k) * l(i, k);
            if (j == i) {
                const double t = a(i, i) - s;
                // Written so that a NaN is not positive definite either.
                if (!(t > kPivotThreshold)) return false;
                l(i, i) = std::sqrt(t);
            } else {
                l(i, j) = (a(i, j) - s) / l(j, j);
            }
        }
    }
    l_out = std::move(l);
    return true;
}

namespace {

// The largest off-diagonal magnitude of the upper triangle, scanned row by
// row; a later element wins only when strictly larger, so the first of equal
// magnitudes is chosen and a NaN never is. Debug builds check every choice
// of the faster tracker below against it.
[[maybe_unused]] double largest_off_diagonal(const Matrix& d, int64_t& p, int64_t& q) {
    p = 0;
    q = 1;
    double best = 0.0;
    for (int64_t i = 0; i < d.rows; ++i) {
        for (int64_t j = i + 1; j < d.cols; ++j) {
            const double magnitude = std::fabs(d(i, j));
            if (magnitude > best) {
                best = magnitude;
                p = i;
                q = j;
            }
        }
    }
    return best;
}

// The same choice without scanning the whole triangle for every rotation:
// each row remembers its largest magnitude right of the diagonal (the first
// of equals, none when all are 0 or NaN). A rotation of (p, q) changes rows p
// and q, and in every other row only the columns p and q, so a row is
// rescanned only when its remembered element was one that changed.
class OffDiagonalMaxima {
public:
    explicit OffDiagonalMaxima(const Matrix& d)
        : best_(static_cast<size_t>(d.rows), 0.0), column_(static_cast<size_t>(d.rows), -1) {
        for (int64_t i = 0; i < d.rows; ++i) rescan(d, i);
    }

    double largest(int64_t& p, int64_t& q) const {
        p = 0;
        q = 1;
        double best = 0.0;
        for (size_t i = 0; i < best_.size(); ++i) {
            if (best_[i] > best) {
                best = best_[i];
                p = static_cast<int64_t>(i);
                q = column_[i];
            }
        }
        return best;
    }

    // Call after rotating (p, q), p < q.
    void rotated(const Matrix& d, int64_t p, int64_t q) {
        rescan(d, p);
        rescan(d, q);
        for (int64_t i = 0; i < q; ++i) {
            if (i == p) continue;
            const auto k = static_cast<size_t>(i);
            if (column_[k] == p || column_[k] == q) {
                rescan(d, i);
                continue;
            }
            if (i < p) offer(k, p, std::fabs(d(i, p)));
            offer(k, q, std::fabs(d(i, q)));
        }
    }

private:
    void rescan(const Matrix& d, int64_t i) {
        const auto k = static_cast<size_t>(i);
        best_[k] = 0.0;
        column_[k] = -1;
        for (int64_t j = i + 1; j < d.cols; ++j) offer(k, j, std::fabs(d(i, j)));
    }

    // A changed element of row k: it takes over when larger, or when equal and
    // further left (only a positive magnitude is ever chosen).
    void offer(size_t k, int64_t j, double magnitude) {
        if (magnitude > best_[k] || (magnitude == best_[k] && best_[k] > 0.0 && j < column_[k])) {
            best_[k] = magnitude;
            column_[k] = j;
        }
    }

    std::vector<double> best_;
    std::vector<int64_t> column_;
};

void rotate(Matrix& d, Matrix& v, int64_t p, int64_t q) {
    const int64_t n = d.rows;
    const double apq = d(p, q);
    const double theta = (d(q, q) - d(p, p)) / (2.0 * apq);
    const double root = std::sqrt(theta * theta + 1.0);
    const double t = theta >= 0.0 ? 1.0 / (theta + root) : -1.0 / (root - theta);
    const double cs = 1.0 / std::sqrt(1.0 + t * t);
    const double sn = t * cs;
    d(p, p) = d(p, p) - t * apq;
    d(q, q) = d(q, q) + t * apq;
    d(p, q) = 0.0;
    d(q, p) = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        if (i == p || i == q) continue;
        const double x = d(i, p);
        const double y = d(i, q);
        d(i, p) = cs * x - sn * y;
        d(p, i) = d(i, p);
        d(i, q) = sn * x + cs * y;
        d(q, i) = d(i, q);
    }
    for (int64_t i = 0; i < n; ++i) {
        const double x = v(i, p);
        const double y = v(i, q);
        v(i, p) = cs * x - sn * y;
        v(i, q) = sn * x + cs * y;
    }
}

}  // namespace

void jacobi(MatrixRef a, std::vector<double>& values, Matrix& v_out) {
    const int64_t n = a.rows;
    Matrix d(n, n);
    for (size_t k = 0; k < a.data.size(); ++k) d.data[k] = a.data[k];
    Matrix v(n, n);
    set_identity(v.data, n);
    const int64_t limit = kJacobiRotationsPerElement * n * n;
    OffDiagonalMaxima maxima(d);
    for (int64_t rotations = 0; n > 1 && rotations < limit; ++rotations) {
        int64_t p = 0;
        int64_t q = 1;
        const double largest = maxima.largest(p, q);
#ifndef NDEBUG
        int64_t scan_p = 0;
        int64_t scan_q = 1;
        assert(largest_off_diagonal(d, scan_p, scan_q) == largest && scan_p == p && scan_q == q);
#endif
        if (largest < kJacobiThreshold) break;
        rotate(d, v, p, q);
        maxima.rotated(d, p, q);
    }
    values.assign(static_cast<size_t>(n), 0.0);
    for (int64_t i = 0; i < n; ++i) values[static_cast<size_t>(i)] = d(i, i);
    // Selection sort, descending; the first of equal values stays first.
    for (int64_t k = 0; k + 1 < n; ++k) {
        int64_t best = k;
        for (int64_t i = k + 1; i < n; ++i) {
            if (values[static_cast<size_t>(i)] > values[static_cast<size_t>(best)]) best = i;
        }
        if (best == k) continue;
        std::swap(values[static_cast<size_t>(k)], values[static_cast<size_t>(best)]);
        for (int64_t row = 0; row < n; ++row) std::swap(v(row, k), v(row, best));
    }
    v_out = std::move(v);
}

void vandermonde(std::span<const double> x, int64_t degree, std::span<double> out) {
    const int64_t cols = degree + 1;
    for (size_t i = 0; i < x.size(); ++i) {
        double* row = out.data() + static_cast<int64_t>(i) * cols;
        row[0] = 1.0;
        for (int64_t k = 1; k < cols; ++k) row[k] = row[k - 1] * x[i];
    }
}

}  // namespace mirvel::matrix
