# Bubble sort of 2000 numbers from a linear congruential generator.
n = 2000
a = [0] * (n + 1)
seed = 1
for i in range(1, n + 1):
    seed = (seed * 75 + 74) % 65537
    a[i] = seed
for i in range(1, n):
    for j in range(1, n - i + 1):
        if a[j] > a[j + 1]:
            t = a[j]
            a[j] = a[j + 1]
            a[j + 1] = t
s = 0
for i in range(1, n + 1):
    s = s + a[i] * (i % 7)
print(s)
