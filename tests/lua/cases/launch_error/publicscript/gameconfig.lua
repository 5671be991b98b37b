-- A script error in "launch" is reported and the frames go on.
function launch()
    host.on_frame(function(frame) print("frame " .. frame) end)
    error("launch failed on purpose")
end
