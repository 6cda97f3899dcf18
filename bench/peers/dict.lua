-- Dictionary stores and lookups: 100,000 stores of distinct keys, then 100,000 reads.
local d = {}
for i = 1, 100000 do
    d["k" .. tostring(i)] = i
end
local s = 0
for i = 1, 100000 do
    s = s + d["k" .. tostring(i)]
end
print(s)
