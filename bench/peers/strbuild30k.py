# String building by appending: 10 times a text of 30,000 pieces of 4 characters.
a = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
total = 0
s = ""
for r in range(1, 11):
    s = ""
    for i in range(1, 30001):
        k = 1 + (i + r) % 23
        s = s + a[k - 1:k + 3]
    total = total + len(s) + ord(s[-1])
print(total)
print(s[1000:1012])
