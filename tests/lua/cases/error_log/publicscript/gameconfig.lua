-- A failed engine assertion in a script leaves one record in error.log
-- followed by the call stack that "_G_GET_CALLSTACK" returns.
function _G_GET_CALLSTACK() return "CALLSTACK of the failed assertion" end

local function read_error_log()
    local file = io.open(eng.getWritablePath() .. "error.log", "rb")
    if not file then return nil end
    local text = file:read("*a")
    file:close()
    return text
end

local function check_record()
    eng.assert(true, "a passing assertion records nothing")
    local ok, message = pcall(eng.assert, false, "assertion text")
    if ok or not message:find("ASSERT FAILED ON LUA EXECUTE: assertion text", 1, true) then
        return "the assertion did not raise its script error: " .. tostring(message)
    end
    local log = read_error_log()
    if not log then return "no error.log was written" end
    local pattern = "^assertion text \n memoryinfo: 0%.0M/0%.0M \n  %a%a%a %a%a%a [ %d]%d %d%d:%d%d:%d%d %d+\n\n"
        .. "CALLSTACK of the failed assertion \n$"
    if not log:find(pattern) then return "unexpected error.log:\n" .. log end
    return nil
end

function launch()
    local problem = check_record()
    print(problem and ("FAIL: " .. problem) or "error log ok")
    host.quit(problem and 1 or 0)
end
