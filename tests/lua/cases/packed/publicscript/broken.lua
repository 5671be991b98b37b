-- A syntax error on the next line.
local x = = 1
