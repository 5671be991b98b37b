-- One scene that touches most of the drawing paths (a colour layer, sprites
-- from a sheet, scaled, rotated and half transparent, a label), drawn the
-- same in a window as in the headless view. In a window it also prints the
-- touches and keys it gets, and leaves after a drag and the back key.
require "no_accounts"
function _G_GET_CALLSTACK() return "" end

local function buildScene()
    local scene = eng.Scene:create()
    scene:addChild(eng.LayerColor:create({r = 30, g = 60, b = 90, a = 255}))
    eng.SpriteFrameCache.addSpriteFrames("images/sheet.plist")
    for i = 0, 3 do
        local coin = eng.Sprite:createWithSpriteFrameName("coin.png")
        coin:setPosition(160 + i * 200, 240)
        coin:setScale(1 + i * 0.5)
        coin:setRotation(i * 30)
        coin:setOpacity(255 - i * 60)
        scene:addChild(coin, i)
    end
    local label = eng.LabelTTF:create("mobrel 窗口", "sans-serif", 64)
    label:setPosition(480, 520)
    scene:addChild(label, 5)
    return scene
end

local function listen(scene)
    local layer = eng.Layer:create()
    layer:registerScriptTouchHandler(function(kind, x, y)
        print(string.format("touch %s %.0f %.0f", kind, x, y))
        return true
    end)
    layer:setTouchEnabled(true)
    layer:registerScriptKeypadHandler(function(key)
        print("key " .. key)
        if key == "backClicked" then host.quit() end
    end)
    layer:setKeypadEnabled(true)
    scene:addChild(layer)
end

function launch()
    local scene = buildScene()
    listen(scene)
    eng.Director.runWithScene(scene)
    -- The scene hears input from the second frame on.
    host.on_frame(function(frame)
        if frame == 2 then print("ready") end
    end)
end
