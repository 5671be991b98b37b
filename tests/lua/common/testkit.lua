-- Shared by the script-level cases (each case links this file into its
-- script root): check() records a failure, finish() prints the verdict and
-- leaves through host.quit with 0 or 1.
local testkit = { failures = 0 }

function testkit.check(condition, what)
    if not condition then
        print("FAIL: " .. what)
        testkit.failures = testkit.failures + 1
    end
end

function testkit.finish(name)
    local passed = testkit.failures == 0
    print(name .. (passed and " ok" or " failed"))
    host.quit(passed and 0 or 1)
end

return testkit
