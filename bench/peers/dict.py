# Dictionary stores and lookups: 100,000 stores of distinct keys, then 100,000 reads.
d = {}
for i in range(1, 100001):
    d["k" + str(i)] = i
s = 0
for i in range(1, 100001):
    s = s + d["k" + str(i)]
print(s)
