-- String building by appending: 10 times a text of 30,000 pieces of 4 characters
-- (a buffer table joined once, as Lua code builds long strings).
local a = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
local total = 0
local s = ""
for r = 1, 10 do
    local t = {}
    for i = 1, 30000 do
        local k = 1 + (i + r) % 23
        t[i] = string.sub(a, k, k + 3)
    end
    s = table.concat(t)
    total = total + #s + string.byte(s, -1)
end
print(total)
print(string.sub(s, 1001, 1012))
