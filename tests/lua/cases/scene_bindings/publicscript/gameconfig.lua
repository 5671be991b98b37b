-- The engine's classes reached from a script with every argument form the
-- bindings take (run with --dt 0.1): actions from argument lists and arrays,
-- colours as tables or numbers, labels in a box, render textures, clipping,
-- frame animations, per-node updates.
require "no_accounts"
local testkit = require "testkit"
local check = testkit.check

function _G_GET_CALLSTACK() return "" end

local calls = 0
local function count() calls = calls + 1 end
local updates, updateTime = 0, 0
local node, tinted, scaled, animated, rendered
local coinFrame, shipFrame

local function actions(scene)
    node = eng.Node:create()
    scene:addChild(node, 0, 7)
    check(scene:getChildByTag(7) == node, "a child found by its tag")
    node:runAction(eng.Sequence:create({
        eng.MoveBy:create(0.2, {x = 10, y = 0}),
        eng.CallFunc:create(count),
        eng.EaseIn:create(eng.MoveBy:create(0.2, {x = 10, y = 0}), 2),
    }))
    node:runAction(eng.Repeat:create(eng.Sequence:create(eng.DelayTime:create(0.1),
        eng.CallFunc:create(count)), 3))
    check(eng.Sequence:create(eng.DelayTime:create(1), eng.DelayTime:create(1),
        eng.DelayTime:create(1), eng.DelayTime:create(1), eng.DelayTime:create(1))
        :getDuration() == 5, "a sequence of five")
    check(eng.Spawn:create(eng.DelayTime:create(1), eng.DelayTime:create(2)):getDuration() == 2,
        "a spawn lasts as its longest")
    check(eng.MoveTo:create(1, {x = 1, y = 1}):reverse() == nil, "a To action has no reverse")
    check(eng.MoveBy:create(1, {x = 1, y = 1}):reverse():getDuration() == 1, "a By action has one")

    tinted = eng.Sprite:createWithSpriteFrameName("coin.png")
    scene:addChild(tinted)
    tinted:runAction(eng.Sequence:create(eng.TintTo:create(0.1, {r = 10, g = 20, b = 30}),
        eng.TintTo:create(0.1, 40, 50, 60)))
    scaled = eng.Node:create()
    scene:addChild(scaled)
    scaled:runAction(eng.ScaleTo:create(0.2, 2, 3))

    node:scheduleUpdateWithPriorityLua(function(dt)
        updates = updates + 1
        updateTime = updateTime + dt
    end, 0)
end

local function animation(scene)
    coinFrame = eng.SpriteFrameCache.getSpriteFrame("coin.png")
    shipFrame = eng.SpriteFrameCache.getSpriteFrame("ship.png")
    check(coinFrame ~= nil and shipFrame ~= nil, "frames by name")
    animated = eng.Sprite:createWithSpriteFrame(coinFrame)
    scene:addChild(animated)
    local frames = eng.Animation:createWithSpriteFrames({shipFrame, coinFrame, shipFrame}, 0.1)
    check(math.abs(frames:getDuration() - 0.3) < 1e-6, "three frames of 0.1 s")
    animated:runAction(eng.Animate:create(frames))
end

local function drawing(scene)
    local label = eng.LabelTTF:create("中文 wraps here", "sans-serif", 20, {width = 60, height = 0}, 1)
    check(label:getDimensions().width == 60 and label:getHorizontalAlignment() == 1,
        "a label in a box, centred")
    check(label:getContentSize().height > 25, "the box wraps the text onto more lines")
    scene:addChild(label)

    local stencil = eng.LayerColor:create({r = 255, g = 255, b = 255, a = 255}, 100, 100)
    local clip = eng.ClippingNode:create(stencil)
    clip:setAlphaThreshold(0.5)
    clip:setInverted(true)
    check(clip:getStencil() == stencil and clip:isInverted(), "a clipping node keeps its stencil")
    scene:addChild(clip)

    rendered = eng.RenderTexture:create(32, 16)
    check(rendered ~= nil, "a render texture")
    check(eng.RenderTexture:create(0, 16) == nil, "a render texture of no size is nil")
    local box = eng.LayerColor:create({r = 255, g = 0, b = 0, a = 255}, 16, 16)
    rendered:retain()
    box:retain()
    rendered:beginWithClear(0, 0, 1, 1)
    rendered:drawNode(box)
    rendered:endToLua()
    rendered.box = box
end

local function textures()
    check(eng.TextureCache.addImage("images/missing.png") == nil, "a missing image is nil")
    local texture = eng.TextureCache.addImage("images/sheet.png")
    check(texture ~= nil and texture:getPixelsWide() == 128, "a texture from a file")
    check(texture:getPixelFormat() == 2, "an image with alpha becomes RGBA8888 (2)")
    check(eng.TextureCache.getTextureForKey("images/sheet.png") == texture, "the cache keeps it")
end

function launch()
    local scene = eng.Scene:create()
    check(eng.SpriteFrameCache.addSpriteFrames("images/sheet.plist"), "the sheet loads")
    actions(scene)
    animation(scene)
    drawing(scene)
    textures()
    eng.Director.runWithScene(scene)
    host.on_frame(function(frame)
        if frame ~= 8 then return end
        local p = node:getPosition()
        check(math.abs(p.x - 20) < 1e-3, "both moves of the list ran: " .. p.x)
        check(calls == 4, "one call in the list, three in the repeat: " .. calls)
        local c = tinted:getColor()
        check(c.r == 40 and c.g == 50 and c.b == 60, "both tint forms")
        check(scaled:getScaleX() == 2 and scaled:getScaleY() == 3, "scale on two axes")
        check(animated:isFrameDisplayed(shipFrame), "the animation ended on its last frame")
        check(updates >= 6 and math.abs(updateTime - updates * 0.1) < 1e-3,
            "the node's update runs every frame with dt: " .. updates)
        local path = eng.getWritablePath() .. "rendered.png"
        check(rendered:saveToFile(path), "the render texture saves")
        local file = io.open(path, "rb")
        check(file and file:read(8) == "\137PNG\r\n\26\n", "as a PNG")
        if file then file:close() end
        rendered.box:release()
        rendered:release()
        testkit.finish("scene bindings")
    end)
end
