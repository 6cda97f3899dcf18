# Same workload as complex_rational.mvl: complex numbers and exact fractions.
from fractions import Fraction

z = 1 + 2j
w = 0.5 - 0.25j
q = Fraction(0)
r = Fraction(1, 3)
for k in range(1, 1000001):
    z = z * w + 1.5j
    z = z / (1 + 1j)
    q = q + r * 2
    q = q - Fraction(1, 7)
print("%.9f %.9f %s" % (z.real, z.imag, q))
