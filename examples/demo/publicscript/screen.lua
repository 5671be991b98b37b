-- The demo's screen: a colour layer, sprites from a sheet, a Chinese label
-- and running actions, built from the engine's classes in the "eng" table.
local screen = {}

-- Side by side, not nested: a layer's colour cascades to its children.
local function background(scene, size)
    scene:addChild(eng.LayerColor:create({r = 24, g = 36, b = 72, a = 255}))
    scene:addChild(eng.LayerColor:create({r = 40, g = 90, b = 60, a = 255}, size.width, 120))
end

-- The ship flies from side to side; it turns at each end.
local function ship(size)
    local sprite = eng.Sprite:createWithSpriteFrameName("ship.png")
    sprite:setPosition(size.width / 2 - 200, 190)
    local flight = eng.Sequence:create(
        eng.MoveBy:create(2, {x = 400, y = 0}),
        eng.RotateBy:create(0.25, 180),
        eng.MoveBy:create(2, {x = -400, y = 0}),
        eng.RotateBy:create(0.25, 180))
    sprite:runAction(eng.RepeatForever:create(flight))
    return sprite
end

-- Coins spin, pulse and fade in one after the other.
local function coins(size)
    local row = eng.Node:create()
    for i = 0, 4 do
        local coin = eng.Sprite:createWithSpriteFrameName("coin.png")
        coin:setPosition(size.width / 2 + (i - 2) * 110, 330)
        coin:setOpacity(0)
        coin:runAction(eng.Sequence:create(eng.DelayTime:create(0.2 * i), eng.FadeIn:create(0.5)))
        local pulse = eng.Sequence:create(eng.ScaleTo:create(0.6, 1.2), eng.ScaleTo:create(0.6, 1.0))
        coin:runAction(eng.RepeatForever:create(eng.Spawn:create(pulse, eng.RotateBy:create(1.2, 90))))
        row:addChild(coin)
    end
    return row
end

local function title(size)
    local label = eng.LabelTTF:create("你好，世界 · mobrel", "sans-serif", 56)
    label:setPosition(size.width / 2, size.height - 110)
    label:setColor({r = 255, g = 220, b = 90})
    local caption = eng.LabelTTF:create("一个用 Lua 写的小游戏", "sans-serif", 28)
    caption:setPosition(size.width / 2, size.height - 180)
    return label, caption
end

function screen.show()
    local size = eng.Director.getWinSize()
    if not eng.SpriteFrameCache.addSpriteFrames("images/sheet.plist") then
        print("[demo] images/sheet.plist could not be loaded")
        return
    end
    local scene = eng.Scene:create()
    background(scene, size)
    scene:addChild(coins(size))
    scene:addChild(ship(size))
    local label, caption = title(size)
    scene:addChild(label)
    scene:addChild(caption)
    eng.Director.runWithScene(scene)
    print("[demo] the screen: a colour layer, a ship and coins from a sprite sheet, a Chinese label")
end

return screen
