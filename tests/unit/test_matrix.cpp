// Matrix kernels: reference values from an independent linear-algebra library
// for fixed 4-by-4 matrices, and the defining properties of every
// factorisation on seeded pseudo-random matrices of several sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "numeric/matrix.h"

namespace mirvel::matrix {
namespace {

// An absolute bound per element. The values compared here are of order 1, so it is about 12
// significant digits.
constexpr double kTolerance = 1e-12;

// data is row-major, as the lower-triangular Cholesky result in ReferenceValues shows with zeros
// after the first entry of its first row. values must hold rows * cols entries.
Matrix from(int64_t rows, int64_t cols, std::vector<double> values) {
    Matrix m(rows, cols);
    m.data = std::move(values);
    return m;
}

// out is sized a.rows by b.cols before multiply writes into its data.
Matrix times(const Matrix& a, const Matrix& b) {
    Matrix out(a.rows, b.cols);
    multiply(a.ref(), b.ref(), out.data);
    return out;
}

Matrix transposed(const Matrix& a) {
    Matrix out(a.cols, a.rows);
    transpose(a.ref(), out.data);
    return out;
}

Matrix identity_of(int64_t n) {
    Matrix out(n, n);
    set_identity(out.data, n);
    return out;
}

// A size mismatch stops only this helper; the calling test goes on.
void expect_near(const std::vector<double>& got, const std::vector<double>& want,
                 double tol = kTolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "element " << i;
}

// Seeded values in [-1, 1): the same matrices on every run.
class Values {
public:
    explicit Values(uint64_t seed) : state_(seed) {}
    double next() {
        // A 64-bit linear congruential step; unsigned overflow wraps modulo 2 to the 64th, so each
        // seed gives a fixed sequence.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // Shifting right by 11 keeps the top 53 bits. Dividing by 2 to the 53rd maps them into [0,
        // 1), then times 2 minus 1 gives [-1, 1).
        return static_cast<double>(state_ >> 11) / 9007199254740992.0 * 2.0 - 1.0;
    }
    Matrix matrix(int64_t rows, int64_t cols) {
        Matrix m(rows, cols);
        for (double& x : m.data) x = next();
        return m;
    }

private:
    uint64_t state_;
};

const Matrix kGeneral = from(4, 4, {2, -1, 0, 3, 1, 5, -2, 0, 0, 3, 4, 1, -1, 0, 2, 6});
// Entry (i, j) equals (j, i), as jacobi and cholesky need.
const Matrix kSymmetric = from(4, 4, {6, 2, 1, 0, 2, 5, 2, 1, 1, 2, 4, 1, 0, 1, 1, 3});

TEST(MatrixKernels, ReferenceValues) {
    // The expected value carries the reference library's rounding, hence a bound rather than
    // equality with 376.
    EXPECT_NEAR(determinant(kGeneral.ref()), 376.00000000000006, 1e-10);
    EXPECT_EQ(rank(kGeneral.ref()), 4);

    std::vector<double> inverse(16);
    // invert writes into a caller-sized n * n vector.
    ASSERT_TRUE(invert(kGeneral.ref(), inverse));
    expect_near(
        inverse,
        {0.38829787234042556, 0.010638297872340413, 0.11170212765957446, -0.21276595744680854,
         -0.06382978723404255, 0.14893617021276595, 0.06382978723404255, 0.021276595744680857,
         0.034574468085106384, -0.12234042553191488, 0.2154255319148936, -0.053191489361702135,
         0.053191489361702135, 0.04255319148936171, -0.053191489361702135, 0.14893617021276598});

    std::vector<double> x(4);
    ASSERT_TRUE(solve(kGeneral.ref(), std::vector<double>{1, 2, 3, 4}, x));
    expect_near(
        x, {-0.10638297872340446, 0.5106382978723404, 0.22340425531914887, 0.5744680851063831});

    std::vector<double> values;
    Matrix v;
    // Eigenvalues come back in descending order, matching the reference list.
    jacobi(kSymmetric.ref(), values, v);
    expect_near(values,
                {8.701562118716422, 4.618033988749895, 2.381966011250108, 2.298437881283576});

    Matrix l;
    ASSERT_TRUE(cholesky(kSymmetric.ref(), l));
    expect_near(l.data, {2.449489742783178, 0.0, 0.0, 0.0, 0.8164965809277261, 2.0816659994661326,
                         0.0, 0.0, 0.4082482904638631, 0.8006407690254357, 1.786703022974913, 0.0,
                         0.0, 0.4803844614152614, 0.34442467912769403, 1.6280670777454331});
}

// L U = A, Q R = A with orthonormal Q, L L' = A, A V = V diag(E) with
// orthonormal V, A inv(A) = I and A x = b, for sizes 1 to 12.
TEST(MatrixKernels, FactorisationsMultiplyBack) {
    Values values(2026);
    for (int64_t n = 1; n <= 12; ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        // Diagonally dominant: LU needs no exchanges and the inverse exists.
        Matrix a = values.matrix(n, n);
        for (int64_t i = 0; i < n; ++i) a(i, i) += static_cast<double>(n) + 1.0;

        Matrix l;
        Matrix u;
        ASSERT_TRUE(lu(a.ref(), l, u));
        expect_near(times(l, u).data, a.data);

        std::vector<double> inverse(static_cast<size_t>(n * n));
        ASSERT_TRUE(invert(a.ref(), inverse));
        expect_near(times(a, from(n, n, inverse)).data, identity_of(n).data);

        const Matrix b = values.matrix(n, 1);
        std::vector<double> x(static_cast<size_t>(n));
        ASSERT_TRUE(solve(a.ref(), b.data, x));
        expect_near(times(a, from(n, 1, x)).data, b.data);

        // Two extra rows make Q (n + 2) by n with orthonormal columns, so Q'Q is the n by n
        // identity. R is n by n, upper triangular with a positive diagonal.
        const Matrix tall = values.matrix(n + 2, n);
        Matrix q;
        Matrix r;
        ASSERT_TRUE(qr(tall.ref(), q, r));
        expect_near(times(q, r).data, tall.data);
        expect_near(times(transposed(q), q).data, identity_of(n).data);
        for (int64_t i = 0; i < n; ++i) {
            EXPECT_GT(r(i, i), 0.0);
            for (int64_t j = 0; j < i; ++j) EXPECT_EQ(r(i, j), 0.0);
        }

        // B B' + n I is symmetric positive definite.
        const Matrix g = values.matrix(n, n);
        // g g' is positive semidefinite; adding n to the diagonal lifts every eigenvalue by n,
        // making it positive definite.
        Matrix spd = times(g, transposed(g));
        for (int64_t i = 0; i < n; ++i) spd(i, i) += static_cast<double>(n);
        for (int64_t i = 0; i < n; ++i)
            for (int64_t j = 0; j < i; ++j) spd(j, i) = spd(i, j);  // exactly symmetric
        Matrix c;
        ASSERT_TRUE(cholesky(spd.ref(), c));
        expect_near(times(c, transposed(c)).data, spd.data);

        std::vector<double> eigen;
        Matrix v;
        jacobi(spd.ref(), eigen, v);
        Matrix d(n, n);
        diagonal_matrix(eigen, d.data);
        // The looser bound allows for the larger rounding in the products with V.
        expect_near(times(spd, v).data, times(v, d).data, 1e-11);
        expect_near(times(transposed(v), v).data, identity_of(n).data);
        for (size_t k = 1; k < eigen.size(); ++k) EXPECT_GE(eigen[k - 1], eigen[k]);
    }
}

// Small integer entries make many equal magnitudes, so the rotation order
// depends on the first-of-equals rule (debug builds check every choice
// against a full scan); the result must still be a valid decomposition.
TEST(MatrixKernels, JacobiWithManyTies) {
    // Entries are (3i + 5j) mod 4 minus 1, so each is -1, 0, 1 or 2. For i = 1, j = 0 this gives
    // 2. Writing both (i, j) and (j, i) keeps the matrix symmetric.
    for (int64_t n : {2, 5, 17, 30}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        Matrix a(n, n);
        for (int64_t i = 0; i < n; ++i)
            for (int64_t j = 0; j <= i; ++j)
                a(i, j) = a(j, i) = static_cast<double>((i * 3 + j * 5) % 4) - 1.0;
        std::vector<double> eigen;
        Matrix v;
        jacobi(a.ref(), eigen, v);
        Matrix d(n, n);
        diagonal_matrix(eigen, d.data);
        expect_near(times(a, v).data, times(v, d).data, 1e-11);
        expect_near(times(transposed(v), v).data, identity_of(n).data);
    }
}

// The shortcut taken when a power repeats must give exactly what n - 1
// successive products give.
TEST(MatrixKernels, PowerEqualsSuccessiveProducts) {
    Values values(7);
    const Matrix perm = from(3, 3, {0, 1, 0, 0, 0, 1, 1, 0, 0});
    const Matrix projection = from(2, 2, {0.5, 0.5, 0.5, 0.5});
    const Matrix general = values.matrix(3, 3);
    // perm repeats with period 3 and projection squared is itself, so both take the repeat
    // shortcut; general checks the ordinary path. The comparison is exact, not within a tolerance.
    for (const Matrix* a : {&perm, &projection, &general}) {
        Matrix naive = *a;
        for (int64_t n = 1; n <= 20; ++n) {
            if (n > 1) naive = times(naive, *a);
            EXPECT_EQ(power(a->ref(), n).data, naive.data) << "n = " << n;
        }
    }
    // Power 0 gives the identity.
    EXPECT_EQ(power(perm.ref(), 0).data, identity_of(3).data);
}

TEST(MatrixKernels, FailuresLeaveNothingHalfDone) {
    // The second row is twice the first. invert must return false and leave out at its 9s, the
    // determinant is exactly 0 and the rank is 1.
    const Matrix singular = from(2, 2, {1, 2, 2, 4});
    std::vector<double> out(4, 9.0);
    EXPECT_FALSE(invert(singular.ref(), out));
    EXPECT_EQ(out, std::vector<double>(4, 9.0));
    EXPECT_EQ(determinant(singular.ref()), 0.0);
    EXPECT_EQ(rank(singular.ref()), 1);

    Matrix l = from(1, 1, {9});
    Matrix u = from(1, 1, {9});
    // The zero in the first pivot place makes lu fail, leaving l as it was. cholesky rejects {1,
    // 2, 2, 1}, whose determinant is -3, and rejects a NaN entry. qr rejects equal columns.
    EXPECT_FALSE(lu(from(2, 2, {0, 1, 1, 0}).ref(), l, u));
    EXPECT_EQ(l.data, std::vector<double>{9});
    EXPECT_FALSE(cholesky(from(2, 2, {1, 2, 2, 1}).ref(), l));
    EXPECT_FALSE(cholesky(from(1, 1, {std::nan("")}).ref(), l));
    Matrix q;
    Matrix r;
    EXPECT_FALSE(qr(from(2, 2, {1, 1, 1, 1}).ref(), q, r));
}

}  // namespace
}  // namespace mirvel::matrix
