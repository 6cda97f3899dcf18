// The yardstick for MXPROD: the textbook triple loop over two n x n matrices
// filled as mxprod.mvl fills them, timed around the loop alone. Prints the
// checksum and the best time in seconds of `runs` products.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 500;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    std::vector<double> a(n * n), b(n * n), c(n * n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            a[i * n + j] = (i * 7 + j * 13) % 17 - 8;
            b[i * n + j] = (i * 5 + j * 3) % 11 - 5;
        }
    }
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                double s = 0.0;
                for (int k = 0; k < n; ++k) s += a[i * n + k] * b[k * n + j];
                c[i * n + j] = s;
            }
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best) best = took.count();
    }
    double sum = 0.0;
    for (double x : c) sum += x;
    std::printf("%.0f\n%.6f\n", sum, best);
}
