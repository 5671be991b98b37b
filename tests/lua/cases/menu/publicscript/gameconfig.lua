-- A menu and a layer driven by host.touch and host.key: a tap on an item
-- runs its Lua tap handler, a drag off it runs nothing, a toggle moves on,
-- a touch beside the menu reaches the layer's touch handler and the back key
-- its keypad handler.
require "no_accounts"
local testkit = require "testkit"
local check = testkit.check

function _G_GET_CALLSTACK() return "" end

local taps, touches, keys = {}, {}, {}
local toggle

local function sized(item, tag)
    item:setContentSize({width = 100, height = 40})
    item:setTag(tag)
    item:registerScriptTapHandler(function(itemTag, sender)
        taps[#taps + 1] = itemTag .. "/" .. sender:getTag()
    end)
    return item
end

local function build(scene)
    local layer = eng.Layer:create()
    layer:registerScriptTouchHandler(function(kind, x, y)
        touches[#touches + 1] = kind .. " " .. x .. "," .. y
        return kind == "began"
    end, true, 0)
    layer:setTouchEnabled(true)
    layer:setKeypadEnabled(true)
    layer:registerScriptKeypadHandler(function(key) keys[#keys + 1] = key end)
    scene:addChild(layer)

    local play = sized(eng.MenuItem:create(), 7)
    toggle = sized(eng.MenuItemToggle:create({eng.MenuItem:create(), eng.MenuItem:create()}), 8)
    local menu = eng.Menu:create({play, toggle})
    -- 100 + 20 + 100 wide around the centre (480, 320): play at x 420, the
    -- toggle at 540.
    menu:alignItemsHorizontallyWithPadding(20)
    scene:addChild(menu)
    check(play:getPositionX() == -60 and toggle:getPositionX() == 60, "aligned")
end

function launch()
    local scene = eng.Scene:create()
    build(scene)
    eng.Director.runWithScene(scene)
    host.on_frame(function(frame)
        if frame == 2 then
            host.touch("began", 1, 420, 320)
            host.touch("ended", 1, 425, 322)
            host.touch("began", 1, 540, 320)
            host.touch("ended", 1, 540, 320)
            host.touch("began", 2, 420, 320) -- dragged off play: no tap
            host.touch("moved", 2, 420, 500)
            host.touch("ended", 2, 420, 500)
            host.touch("began", 3, 100, 100) -- beside the menu: the layer's
            host.touch("moved", 3, 110, 100)
            host.touch("ended", 3, 110, 100)
            host.key("back")
        elseif frame == 4 then
            check(table.concat(taps, " ") == "7/7 8/8", "taps: " .. table.concat(taps, " "))
            check(toggle:getSelectedIndex() == 1, "the toggle moved on")
            check(table.concat(touches, "; ") == "began 100,100; moved 110,100; ended 110,100",
                "layer touches: " .. table.concat(touches, "; "))
            check(table.concat(keys, " ") == "backClicked", "keys: " .. table.concat(keys, " "))
            testkit.finish("menu")
        end
    end)
end
