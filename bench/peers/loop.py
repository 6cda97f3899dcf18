# Counted loop with arithmetic and modulo: 5 million iterations.
s = 0
for i in range(1, 5000001):
    s = s + (i % 7) * 2 - 1
print(s)
