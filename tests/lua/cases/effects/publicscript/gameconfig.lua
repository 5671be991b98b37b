-- The effects from a script: a shake on a node (run with --dt 0.1), a
-- hue-rotated sprite from the sheet, a blade trail that drains and removes
-- itself, outlined labels made with create and with new.
require "no_accounts"
local testkit = require "testkit"
local check = testkit.check

function _G_GET_CALLSTACK() return "" end

local shaken
local shakeStart = { x = 100, y = 50 }
local shakeOffsets = {}

local function shakeScene(scene)
    shaken = eng.Node:create()
    shaken:setPosition(shakeStart.x, shakeStart.y)
    scene:addChild(shaken)
    local shake = ShakeAction:createWithStrength(0.5, 6, 3)
    check(shake ~= nil, "a shake is made")
    shaken:runAction(shake)
    check(ShakeAction:create(1, 2):reverse() ~= nil, "a shake has a reverse")
    local reset = ShakeAction:create(1, 2)
    reset:initWithDuration(0.25, 1, 1)
    check(math.abs(reset:getDuration() - 0.25) < 1e-6, "initWithDuration sets the duration")
end

local function hueScene(scene)
    check(SpriteWithHue:createWithSpriteFrameName("no-such-frame") == nil,
        "an unknown frame name gives nil")
    check(SpriteWithHue:createWithTexture(nil) == nil, "no texture gives nil")
    local hued = SpriteWithHue:createWithSpriteFrameName("coin.png")
    check(hued ~= nil, "a hue sprite from the sheet")
    hued:setHue(2.5)
    check(math.abs(hued:getHue() - 2.5) < 1e-6, "the hue reads back")
    hued:setPosition(480, 320)
    hued:setOpacity(128)
    scene:addChild(hued)
    local size = hued:getContentSize()
    check(size.width == 64 and size.height == 64, "a hue sprite has its frame's size")
end

local blade

local function bladeScene(scene)
    check(Blade:create("images/no-such-blade.png", 8, 10) == nil, "a missing texture gives nil")
    check(Blade:create(nil, 8, 10) == nil, "no texture gives nil")
    blade = Blade:create("images/sheet.png", 0.5, 16)
    check(blade ~= nil, "a blade from a texture file")
    check(blade:getStroke() == 1, "a thin stroke is raised to 1: " .. tostring(blade:getStroke()))
    blade:setStroke(12)
    check(blade:getStroke() == 12, "the stroke reads back")
    local other = Blade:create(blade:getTexture(), 4, 8)
    check(other ~= nil and other:getTexture() ~= nil, "a blade from a texture")
    for i = 0, 5 do blade:push({ x = 100 + 60 * i, y = 300 + 10 * i }) end
    scene:addChild(blade)
    -- autoCleanup drains at 1/60 s a point: a frame of 0.1 s takes six, so the
    -- 16 points are gone after three frames and the blade with them.
    blade:setDrainInterval(0.3)
    check(math.abs(blade:getDrainInterval() - 0.3) < 1e-6, "the drain interval reads back")
    blade:autoCleanup()
    check(math.abs(blade:getDrainInterval() - 0.3) < 1e-6, "autoCleanup keeps a set interval")
    blade:setDrainInterval(0)
    blade:autoCleanup()
end

local outlined
local plainSize

local function labelScene(scene)
    outlined = LabelFX:create("中文 Label", "sans-serif", 40, { width = 0, height = 0 }, 1, 0, 2,
        { r = 255, g = 0, b = 0, a = 255 })
    check(outlined ~= nil, "an outlined label")
    plainSize = eng.LabelTTF:create("中文 Label", "sans-serif", 40):getContentSize()
    -- The outline comes with the first frame.
    check(outlined:getContentSize().width == plainSize.width, "no outline before a frame")
    check(outlined:description() == "", "the description is empty")
    outlined:setColor({ r = 0, g = 255, b = 0 })
    outlined:setColor2({ r = 1, g = 2, b = 3 }, { r = 4, g = 5, b = 6 })
    local color = outlined:getColor()
    check(color.r == 1 and color.g == 2 and color.b == 3, "setColor2 sets the node's colour")
    outlined:setShadowColor({ r = 0, g = 0, b = 255, a = 255 })
    outlined:updateColor()
    outlined:setPosition(480, 100)
    scene:addChild(outlined)

    local made = LabelFX:new()
    check(made:initWithString("new", "sans-serif", 30, { width = 200, height = 50 }, 0, 1, 1,
        { r = 0, g = 0, b = 0, a = 255 }), "initWithString on a new label")
    made:setString("renamed")
    check(made:getString() == "renamed", "the text reads back")
    local box = made:getContentSize()
    check(box.width == 200 and box.height == 50, "a box keeps its size with an outline")
    made:setPosition(480, 500)
    scene:addChild(made)
end

local function recordShake()
    local p = shaken:getPosition()
    shakeOffsets[#shakeOffsets + 1] = { x = p.x - shakeStart.x, y = p.y - shakeStart.y }
end

local function checkShake()
    local moved = false
    for i, offset in ipairs(shakeOffsets) do
        check(math.abs(offset.x) <= 6 and math.abs(offset.y) <= 3,
            "offset " .. i .. " within the strength: " .. offset.x .. ", " .. offset.y)
        moved = moved or offset.x ~= 0 or offset.y ~= 0
    end
    check(moved, "the shake moved the node")
    local p = shaken:getPosition()
    check(p.x == shakeStart.x and p.y == shakeStart.y, "the node is back at its start")
    check(shaken:getNumberOfRunningActions() == 0, "the shake is done")
end

function launch()
    local scene = eng.Scene:create()
    check(eng.SpriteFrameCache.addSpriteFrames("images/sheet.plist"), "the sheet loads")
    shakeScene(scene)
    hueScene(scene)
    bladeScene(scene)
    labelScene(scene)
    eng.Director.runWithScene(scene)
    host.on_frame(function(frame)
        if frame == 1 then
            check(#scene:getChildren() == 5 and blade:getParent() ~= nil, "the blade is shown")
        elseif frame == 2 then
            -- Frame 1 has been drawn by now.
            local size = outlined:getContentSize()
            check(size.width == plainSize.width + 4 and size.height == plainSize.height + 4,
                "the outline widens the label by 2 pixels a side: " .. size.width .. "x" .. size.height)
        end
        if frame >= 2 and frame <= 4 then
            recordShake()
        elseif frame == 10 then
            checkShake()
            check(#scene:getChildren() == 4, "the drained blade removed itself")
            testkit.finish("effects")
        end
    end)
end
