// Matrix kernels that create, rearrange, combine element by element, reduce
// and compare. Loops are plain index loops over contiguous storage so that the
// compiler can vectorise the element-wise ones.
#include <cmath>
#include <cstddef>

#include "numeric/matrix.h"

namespace mirvel::matrix {

void set_identity(std::span<double> out, int64_t n) {
    for (int64_t i = 0; i < n; ++i) out[static_cast<size_t>(i * n + i)] = 1.0;
}

// The step is rounded once and multiplied, not accumulated, so the points do
// not drift; the last one is b exactly.
void linspace(std::span<double> out, double a, double b) {
    const size_t n = out.size();
    if (n == 0) return;
    if (n == 1) {
        out[0] = a;
        return;
    }
    const double step = (b - a) / static_cast<double>(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) out[i] = a + static_cast<double>(i) * step;
    out[n - 1] = b;
}

void transpose(MatrixRef a, std::span<double> out) {
    for (int64_t i = 0; i < a.rows; ++i) {
        for (int64_t j = 0; j < a.cols; ++j) out[static_cast<size_t>(j * a.rows + i)] = a(i, j);
    }
}

void outer(std::span<const double> u, std::span<const double> v, std::span<double> out) {
    const size_t cols = v.size();
    for (size_t i = 0; i < u.size(); ++i) {
        const double x = u[i];
        double* row = out.data() + i * cols;
        for (size_t j = 0; j < cols; ++j) row[j] = x * v[j];
    }
}

void diagonal_of(MatrixRef a, std::span<double> out) {
    for (size_t i = 0; i < out.size(); ++i) {
        const auto k = static_cast<int64_t>(i);
        out[i] = a(k, k);
    }
}

void diagonal_matrix(std::span<const double> v, std::span<double> out) {
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) out[i * n + i] = v[i];
}

void add(std::span<const double> a, std::span<const double> b, std::span<double> out) {
    for (size_t i = 0; i < out.size(); ++i) out[i] = a[i] + b[i];
}

void subtract(std::span<const double> a, std::span<const double> b, std::span<double> out) {
    for (size_t i = 0; i < out.size(); ++i) out[i] = a[i] - b[i];
}

void scale(std::span<const double> a, double k, std::span<double> out) {
    for (size_t i = 0; i < out.size(); ++i) out[i] = k * a[i];
}

void hadamard(std::span<const double> a, std::span<const double> b, std::span<double> out) {
    for (size_t i = 0; i < out.size(); ++i) out[i] = a[i] * b[i];
}

int64_t divide_elements(std::span<const double> a, std::span<const double> b,
                        std::span<double> out) {
    for (size_t i = 0; i < out.size(); ++i) {
        if (b[i] == 0.0) return static_cast<int64_t>(i);
        out[i] = a[i] / b[i];
    }
    return -1;
}

void power_elements(std::span<const double> a, double p, std::span<double> out) {
    for (size_t i = 0; i < out.size(); ++i) out[i] = std::pow(a[i], p);
}

double sum(std::span<const double> a) {
    double total = 0.0;
    for (double x : a) total += x;
    return total;
}

double product(std::span<const double> a) {
    double total = 1.0;
    for (double x : a) total *= x;
    return total;
}

double mean(std::span<const double> a) {
    if (a.empty()) return 0.0;
    return sum(a) / static_cast<double>(a.size());
}

// A candidate replaces the running minimum unless it is greater than or equal
// to it, so a NaN is taken; the maximum only takes a strictly larger one.
double min_element(std::span<const double> a) {
    if (a.empty()) return 0.0;
    double best = a[0];
    for (double x : a) {
        if (!(x >= best)) best = x;
    }
    return best;
}

double max_element(std::span<const double> a) {
    if (a.empty()) return 0.0;
    double best = a[0];
    for (double x : a) {
        if (x > best) best = x;
    }
    return best;
}

double norm(std::span<const double> a) {
    double total = 0.0;
    for (double x : a) total += x * x;
    return std::sqrt(total);
}

double trace(MatrixRef a) {
    const int64_t n = a.rows < a.cols ? a.rows : a.cols;
    double total = 0.0;
    for (int64_t i = 0; i < n; ++i) total += a(i, i);
    return total;
}

bool close_enough(double a, double b, double tol) {
    return a == b || std::fabs(a - b) <= tol;
}

bool equal_within(std::span<const double> a, std::span<const double> b, double tol) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (!close_enough(a[i], b[i], tol)) return false;
    }
    return true;
}

}  // namespace mirvel::matrix
