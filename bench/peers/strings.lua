-- String building and scanning: concatenation, substring, length and find.
local s = ""
for i = 1, 30000 do
    s = s .. string.char(65 + (i * 7) % 26)
end
local c = 0
for k = 1, 10 do
    for i = 1, #s do
        if string.sub(s, i, i) == "E" then c = c + 1 end
    end
end
local n = 0
local p = string.find(s, "HOV", 1, true) or 0
while p > 0 do
    n = n + 1
    p = string.find(s, "HOV", p + 1, true) or 0
end
print(#s)
print(c)
print(n)
