-- Does not compile: the load of this module fails.
local value = = 1
