# Matrices: fill two 200 x 200 matrices in loops, multiply them with numpy,
# invert a diagonally dominant one, and print checksums.
import numpy as np

n = 200
a = [[0.0] * n for _ in range(n)]
b = [[0.0] * n for _ in range(n)]
c = [[0.0] * n for _ in range(n)]
for i in range(n):
    for j in range(n):
        a[i][j] = ((i * 7 + j * 13) % 17) - 8
        b[i][j] = ((i * 5 + j * 3) % 11) - 5
        c[i][j] = a[i][j]
    c[i][i] = c[i][i] + 2000
p = np.array(a, dtype=float) @ np.array(b, dtype=float)
ci = np.linalg.inv(np.array(c, dtype=float))
print(int(p.sum()))
print(int(np.trace(ci) * 1e9 + 0.5))
