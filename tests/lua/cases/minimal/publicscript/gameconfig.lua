-- The smallest game: it prints each frame's number.
function _G_GET_CALLSTACK() return "" end

function launch()
    print("launched")
    host.on_frame(function(frame) print("frame " .. frame) end)
end
