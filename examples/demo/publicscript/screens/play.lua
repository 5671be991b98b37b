-- The play scene: a blade trail follows the finger; a swipe through a coin
-- is a hit, which takes the coin and shakes the screen. The picture is
-- taken once the shake is over.
local ui = require "publicscript.ui"
local images = require "publicscript.packagedimages"

local play = {}

local kTargets = { { x = 300, y = 330 }, { x = 480, y = 380 }, { x = 660, y = 330 } }
local kHitRadius = 50
local kShake = { duration = 0.4, x = 14, y = 8 }

local world, blade, scoreLabel, targets
local hits = 0

local function near(a, b) return (a.x - b.x) ^ 2 + (a.y - b.y) ^ 2 <= kHitRadius ^ 2 end

local function hit(target)
    target.sprite:runAction(eng.Sequence:create(
        eng.Spawn:create(eng.ScaleTo:create(0.2, 2), eng.FadeOut:create(0.2)),
        eng.CallFunc:create(function() target.sprite:removeFromParent() end)))
    target.hit = true
    hits = hits + 1
    scoreLabel:setString("hits: " .. hits .. " / " .. #targets)
    print("[demo] play: hit " .. hits .. ", the screen shakes")
    world:stopAllActions()
    world:setPosition(0, 0)
    world:runAction(ShakeAction:createWithStrength(kShake.duration, kShake.x, kShake.y))
end

local function swipe(flow, kind, x, y)
    local point = { x = x, y = y }
    if kind == "began" then blade:clear() end
    if kind == "ended" then flow.snap("play", 40) end
    blade:push(point)
    for _, target in ipairs(targets) do
        if not target.hit and near(point, target) then hit(target) end
    end
    return true
end

function play.show(flow)
    local scene, size = ui.screen()
    world = eng.Node:create()
    scene:addChild(world)
    hits = 0
    targets = {}
    for i, place in ipairs(kTargets) do
        local coin = SpriteWithHue:createWithSpriteFrameName("coin.png")
        coin:setHue(i * 1.2)
        coin:setScale(1.5)
        coin:setPosition(place.x, place.y)
        world:addChild(coin)
        targets[i] = { x = place.x, y = place.y, sprite = coin }
    end
    world:addChild(ui.title("挥剑 · Swipe the coins"))
    scoreLabel = ui.label("hits: 0 / " .. #targets, 28, size.width / 2, 160, ui.colors.gold)
    world:addChild(scoreLabel)
    -- The trail stays where the finger went: it drains only when told.
    blade = Blade:create(images.path("blade.png"), 18, 40)
    blade:setDrainInterval(0)
    local touches = eng.Layer:create()
    touches:registerScriptTouchHandler(function(kind, x, y) return swipe(flow, kind, x, y) end)
    touches:setTouchEnabled(true)
    scene:addChild(touches)
    scene:addChild(blade)
    scene:addChild(ui.button("Chat", size.width - 120, 140, 180, function() flow.go("chat") end))
end

return play
