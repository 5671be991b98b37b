-- host.quit ends the run after the current frame with the status given.
function _G_GET_CALLSTACK() return "" end

function launch()
    host.on_frame(function(frame)
        print("frame " .. frame)
        if frame == 2 then host.quit(7) end
    end)
end
