-- Counted loop with arithmetic and modulo: 5 million iterations.
local s = 0
for i = 1, 5000000 do
    s = s + (i % 7) * 2 - 1
end
print(s)
