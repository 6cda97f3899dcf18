-- Bubble sort of 2000 numbers from a linear congruential generator.
local n = 2000
local a = {}
for i = 0, n do a[i] = 0 end
local seed = 1
for i = 1, n do
    seed = (seed * 75 + 74) % 65537
    a[i] = seed
end
for i = 1, n - 1 do
    for j = 1, n - i do
        if a[j] > a[j + 1] then
            local t = a[j]
            a[j] = a[j + 1]
            a[j + 1] = t
        end
    end
end
local s = 0
for i = 1, n do
    s = s + a[i] * (i % 7)
end
print(s)
