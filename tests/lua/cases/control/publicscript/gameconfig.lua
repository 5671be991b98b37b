-- Controls from a script: a handler for every event records what a
-- host.touch drag (in, out, back in, up) sends; a button's handler for one
-- event type hears only that event; constants and states read back.
require "no_accounts"
local testkit = require "testkit"
local check = testkit.check

function _G_GET_CALLSTACK() return "" end

local C = eng.Control
local seen = {}
local control, button
local buttonEvents = {}

local function build(scene)
    control = eng.Control:create()
    control:setContentSize({width = 200, height = 100})
    control:setPosition(480, 320) -- centred: 380..580, 270..370
    scene:addChild(control)
    local all = C.EVENT_TOUCH_DOWN + C.EVENT_DRAG_INSIDE + C.EVENT_DRAG_OUTSIDE
        + C.EVENT_DRAG_ENTER + C.EVENT_DRAG_EXIT + C.EVENT_TOUCH_UP_INSIDE
        + C.EVENT_TOUCH_UP_OUTSIDE + C.EVENT_TOUCH_CANCEL + C.EVENT_VALUE_CHANGED
    check(all == 511, "the nine event bits")
    control:registerControlEventHandler(function(sender, event)
        check(sender == control, "the handler gets its control")
        seen[#seen + 1] = event
    end, all)

    button = eng.ControlButton:create("Play", "", 20)
    button:setPosition(100, 100)
    scene:addChild(button)
    button:registerControlEventHandler(function(_, event)
        buttonEvents[#buttonEvents + 1] = event
    end, C.EVENT_TOUCH_UP_INSIDE)
end

function launch()
    local scene = eng.Scene:create()
    build(scene)
    eng.Director.runWithScene(scene)
    host.on_frame(function(frame)
        if frame == 1 then
            host.touch("began", 1, 400, 300)
            host.touch("moved", 1, 450, 300)
            host.touch("moved", 1, 700, 300)
            host.touch("moved", 1, 500, 320)
            host.touch("ended", 1, 500, 320)
            host.touch("began", 2, 100, 100)
            host.touch("ended", 2, 100, 100)
        elseif frame == 2 then
            print("control events: " .. table.concat(seen, " "))
            check(table.concat(seen, " ") == "1 2 16 4 8 2 32", "the drag's events in order")
            check(table.concat(buttonEvents, " ") == "32", "the button heard up inside only")
            check(control:getState() == C.STATE_NORMAL, "normal after the touch")
            control:setEnabled(false)
            check(control:getState() == C.STATE_DISABLED and not control:isEnabled(), "disabled")
            button:unregisterControlEventHandler(C.EVENT_TOUCH_UP_INSIDE)
            button:sendActionsForControlEvents(C.EVENT_TOUCH_UP_INSIDE)
            check(#buttonEvents == 1, "no handler after unregistering")
            testkit.finish("controls")
        end
    end)
end
