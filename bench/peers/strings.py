# String building and scanning: concatenation, substring, length and find.
s = ""
for i in range(1, 30001):
    s = s + chr(65 + (i * 7) % 26)
c = 0
for k in range(1, 11):
    for i in range(1, len(s) + 1):
        if s[i - 1:i] == "E":
            c = c + 1
n = 0
p = s.find("HOV") + 1
while p > 0:
    n = n + 1
    p = s.find("HOV", p) + 1
print(len(s))
print(c)
print(n)
