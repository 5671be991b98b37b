-- With "system_var2" set the background music stays paused on return to the
-- foreground, while frames run again.
function _G_GET_CALLSTACK() return "" end

local result = "FAIL"
function launch()
    eng.UserDefault.setBoolForKey("system_var2", true)
    local ticks = 0
    eng.scheduleScriptFunc(function() ticks = ticks + 1 end, 0, false)
    host.on_frame(function(frame)
        if frame == 1 then
            host.enter_background()
        elseif frame == 3 then
            host.enter_foreground()
        elseif frame == 5 then
            if host.music_state() == "paused" and ticks == 2 then result = "muted ok" end
            print(result .. " (music " .. host.music_state() .. ", ticks " .. ticks .. ")")
            host.quit(result == "muted ok" and 0 or 1)
        end
    end)
end
