-- The scene graph from a script: nodes, sprites from a sheet, labels, actions,
-- the node script handler, screenshots and a lost GL context (run with
-- --dt 0.1 on a small frame).
require "no_accounts"
local testkit = require "testkit"
local check = testkit.check

function _G_GET_CALLSTACK() return "" end

local events = {}
local calls = 0
local mover
local shot = {}

local function readFile(path)
    local file = io.open(path, "rb")
    if not file then return nil end
    local bytes = file:read("*a")
    file:close()
    return bytes
end

local function buildScene()
    local scene = eng.Scene:create()
    scene:addChild(eng.LayerColor:create({r = 0, g = 0, b = 80, a = 255}))
    check(eng.SpriteFrameCache.addSpriteFrames("images/sheet.plist"), "the sheet loads")
    check(not eng.SpriteFrameCache.addSpriteFrames("images/missing.plist"), "a missing sheet is false")
    check(eng.Sprite:createWithSpriteFrameName("no-such-frame") == nil, "an unknown frame gives nil")
    local coin = eng.Sprite:createWithSpriteFrameName("coin.png")
    -- The design area is 960 x 640 whatever the frame's size.
    local win = eng.Director.getWinSize()
    check(win.width == 960 and win.height == 640, "the design size")
    coin:setPosition(480, 320)
    coin:setScale(2)
    scene:addChild(coin, 1)
    local size = coin:getContentSize()
    check(size.width == 64 and size.height == 64, "the frame's size is the sprite's")
    local box = coin:getBoundingBox()
    check(box.x == 416 and box.y == 256 and box.width == 128, "bounding box of a scaled sprite")
    local label = eng.LabelTTF:create("中文", "sans-serif", 120)
    label:setPosition(480, 560)
    scene:addChild(label, 2)
    check(label:getString() == "中文" and label:getContentSize().width > 0, "a Chinese label has a size")

    mover = eng.Node:create()
    mover:registerScriptHandler(function(event) events[#events + 1] = event end)
    scene:addChild(mover)
    mover:runAction(eng.Sequence:create(
        eng.MoveBy:create(0.3, {x = 30, y = 0}),
        eng.CallFunc:create(function() calls = calls + 1 end)))
    check(#scene:getChildren() == 4, "four children")
    return scene
end

function launch()
    eng.Director.runWithScene(buildScene())
    host.on_frame(function(frame)
        if frame == 2 then
            check(events[1] == "enter", "the node's handler saw enter: " .. tostring(events[1]))
        elseif frame == 8 then
            local p = mover:getPosition()
            check(math.abs(p.x - 30) < 1e-4 and p.y == 0, "the move ended at 30: " .. p.x)
            check(calls == 1, "the call ran once: " .. calls)
            check(mover:getNumberOfRunningActions() == 0, "the sequence is done")
            shot.before = eng.getWritablePath() .. "before.png"
            host.screenshot(shot.before)
        elseif frame == 9 then
            host.lose_context()
        elseif frame == 10 then
            shot.after = eng.getWritablePath() .. "after.png"
            host.screenshot(shot.after)
        elseif frame == 11 then
            local before, after = readFile(shot.before), readFile(shot.after)
            check(before and before:sub(1, 8) == "\137PNG\r\n\26\n", "the screenshot is a PNG")
            check(before ~= nil and before == after, "the same pixels after a new GL context")
            mover:removeFromParent()
            check(events[#events - 1] == "exit" and events[#events] == "cleanup",
                "exit and cleanup on removal: " .. table.concat(events, ","))
            testkit.finish("scene")
        end
    end)
end
