-- host.touch and host.key from a script: good calls queue input for the next
-- frame, bad ones are script errors. Run with --input touches.txt too.
require "no_accounts"
function _G_GET_CALLSTACK() return "" end

local function refused(call)
    local ok, message = pcall(call)
    if ok then
        print("FAIL: a bad call was accepted")
    else
        print("refused: " .. tostring(message))
    end
end

function launch()
    host.on_frame(function(frame)
        if frame == 1 then
            host.touch("began", 1, 100, 200)
            host.touch("moved", 1, 120.5, 210)
            host.touch("ended", 1, 130, 220)
            host.touch("cancelled", 2, 0, 0)
            host.key("back")
            host.key("menu")
            refused(function() host.touch("tap", 1, 0, 0) end)
            refused(function() host.touch("began", 1, 0) end)
            refused(function() host.key("home") end)
        elseif frame == 3 then
            print("input ok")
            host.quit()
        end
    end)
end
