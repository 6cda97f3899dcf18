-- Same workload as complex_rational.mvl: complex parts as pairs, fractions as reduced
-- integer pairs.
local function gcd(a, b)
  if a < 0 then a = -a end
  while b ~= 0 do a, b = b, a % b end
  return a
end
local function rat(n, d)
  local g = gcd(n, d)
  return n // g, d // g
end
local zr, zi = 1.0, 2.0
local wr, wi = 0.5, -0.25
local qn, qd = 0, 1
local rn, rd = 1, 3
for k = 1, 1000000 do
  zr, zi = zr * wr - zi * wi, zr * wi + zi * wr + 1.5
  -- divide by 1 + 1i (Smith: |g| >= |h|, s = 1, n = 2)
  zr, zi = (zr + zi) / 2, (zi - zr) / 2
  local tn, td = rat(rn * 2, rd)
  qn, qd = rat(qn * td + tn * qd, qd * td)
  qn, qd = rat(qn * 7 - qd, qd * 7)
end
print(string.format("%.9f %.9f %d/%d", zr, zi, qn, qd))
