-- Script-level cases against a real game server (mobrel-devserver); the
-- environment's MOBREL_CASE names the case under cases/.
function _G_GET_CALLSTACK() return debug.traceback() end

function launch()
    require("publicscript/cases/" .. os.getenv("MOBREL_CASE"))
end
