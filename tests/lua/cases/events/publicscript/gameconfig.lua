-- Custom events reaching the main loop: "app_ask_exit" opens exactly one exit
-- dialog in the next tick; "app_connect" without a delayed stop does nothing.
local exit_dialogs = 0
function create_exit_dialog()
    exit_dialogs = exit_dialogs + 1
    print("exit dialog " .. exit_dialogs)
end
function DequeueEvent(code) print("DequeueEvent " .. code) end
function _G_GET_CALLSTACK() return "" end

function launch()
    host.on_frame(function(frame)
        if frame == 1 then
            eng.dispatchCustomEvent("app_ask_exit")
            eng.dispatchCustomEvent("app_connect")
        elseif frame == 4 then
            print("exit dialogs: " .. exit_dialogs)
            host.quit(exit_dialogs == 1 and 0 or 1)
        end
    end)
end
