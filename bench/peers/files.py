# Files: 200,000 lines written, then read back, half whole lines and half
# split into three items, and a checksum of what was read.
import os

with open("files.tmp", "w", newline="") as out:
    for i in range(1, 200001):
        out.write(f"{i},{i * 3},item{i % 97}\r\n")

total = 0
with open("files.tmp", "r", newline="") as inp:
    for i in range(1, 100001):
        total += len(inp.readline().rstrip("\r\n"))
    for i in range(100001, 200001):
        a, b, c = inp.readline().rstrip("\r\n").split(",")
        total += int(a) + int(b) + len(c)
os.remove("files.tmp")
print(total)
