-- Matrices: fill two 200 x 200 matrices in loops, multiply them, invert a
-- diagonally dominant one by Gauss-Jordan elimination, and print checksums.
local n = 200
local a, b, c = {}, {}, {}
for i = 0, n - 1 do
  local ar, br, cr = {}, {}, {}
  for j = 0, n - 1 do
    ar[j] = ((i * 7 + j * 13) % 17) - 8
    br[j] = ((i * 5 + j * 3) % 11) - 5
    cr[j] = ar[j]
  end
  cr[i] = cr[i] + 2000
  a[i], b[i], c[i] = ar, br, cr
end

local p = {}
for i = 0, n - 1 do
  local row = {}
  for j = 0, n - 1 do row[j] = 0.0 end
  local ar = a[i]
  for k = 0, n - 1 do
    local x = ar[k]
    if x ~= 0 then
      local br = b[k]
      for j = 0, n - 1 do row[j] = row[j] + x * br[j] end
    end
  end
  p[i] = row
end

-- [c | I], partial pivoting.
local m = {}
for i = 0, n - 1 do
  local row = {}
  for j = 0, n - 1 do row[j] = c[i][j] end
  for j = n, 2 * n - 1 do row[j] = 0.0 end
  row[n + i] = 1.0
  m[i] = row
end
for col = 0, n - 1 do
  local best, q = math.abs(m[col][col]), col
  for r = col + 1, n - 1 do
    if math.abs(m[r][col]) > best then best, q = math.abs(m[r][col]), r end
  end
  m[col], m[q] = m[q], m[col]
  local prow = m[col]
  local pivot = prow[col]
  for j = 0, 2 * n - 1 do prow[j] = prow[j] / pivot end
  for r = 0, n - 1 do
    if r ~= col then
      local row = m[r]
      local f = row[col]
      for j = 0, 2 * n - 1 do row[j] = row[j] - f * prow[j] end
    end
  end
end

local total = 0.0
for i = 0, n - 1 do for j = 0, n - 1 do total = total + p[i][j] end end
local trace = 0.0
for i = 0, n - 1 do trace = trace + m[i][n + i] end
print(string.format("%d", total))
print(string.format("%d", math.floor(trace * 1e9 + 0.5)))
