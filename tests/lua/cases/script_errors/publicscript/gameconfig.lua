-- One kind of script error, chosen by MOBREL_TEST_ERROR ("all" for every
-- kind, "args" for a call skipped for a wrong argument), then a quit with 0
-- after two frames: the exit status tells what the host made of the errors.
require "no_accounts"
local kind = os.getenv("MOBREL_TEST_ERROR") or ""
local function wants(name) return kind == name or kind == "all" end

function _G_GET_CALLSTACK() return debug.traceback() end

function launch()
    host.on_frame(function(frame)
        if frame == 1 and wants("callback") then error("callback failed on purpose") end
        if frame == 2 then host.quit(0) end
    end)
    if wants("scheduled") then
        local entry
        entry = eng.scheduleScriptFunc(function()
            eng.unscheduleScriptEntry(entry)
            error("scheduled function failed on purpose")
        end, 0, false)
    end
    -- No "create_exit_dialog" is defined: the native side's call of it fails.
    if wants("bridge") then eng.dispatchCustomEvent("app_ask_exit") end
    if kind == "args" then local msg = CMsg:CreateMsgByType(1, 2) msg:WriteInt("many", 2) msg:Release() end
    if wants("launch") then error("launch failed on purpose") end
end

if wants("load") then require "publicscript.broken" end
