-- The first screen: the packaged images extracted on the first start, then
-- the update check against the update server, its progress on a bar that
-- stretches as the steps go by.
local ui = require "publicscript.ui"
local images = require "publicscript.packagedimages"
local update = require "publicscript.update"

local boot = {}

-- Frames to wait for the background extraction before going on without it.
local kExtractFrames = 180
-- Points of the bar gained per frame while it catches up with the update.
local kBarSpeed = 4

local flow, bar, status, news
local target = 0

-- The bar stretches towards the update's progress a few points a frame.
local function grow()
    local now = bar:getPercentage()
    if now >= target then return end
    bar:setPercentage(math.min(target, now + kBarSpeed))
    flow.after(1, grow)
end

-- Each step moves the bar's target on; the status shows the step's
-- headline, what comes before a colon.
local function showProgress(percent, text)
    status:setString(text:match("^([^:]*)"))
    local idle = bar:getPercentage() >= target
    target = math.max(target, percent)
    if idle then grow() end
end

local function finished(ok)
    if not ok then
        status:setString("the update failed: the installed files stay")
    end
    news:setString(update.headline or "")
    flow.snap("boot", 30)
    flow.after(45, function() flow.go("login") end)
end

-- The sprite sheet the later screens take their ship and coins from.
local function loadSheet()
    local sheet = images.path("sheet.plist")
    if not eng.SpriteFrameCache.addSpriteFrames(sheet) then
        print("[demo] " .. sheet .. " could not be loaded")
    end
end

local function startUpdate()
    loadSheet()
    local started = update.start(finished, showProgress)
    if not started then
        showProgress(100, "no update server given: playing the installed version")
        finished(true)
    end
end

local function waitForImages(framesLeft)
    if images.ready() then
        status:setString("package images ready")
        startUpdate()
    elseif framesLeft == 0 then
        status:setString("no package images: the script root's are used")
        startUpdate()
    else
        flow.after(1, function() waitForImages(framesLeft - 1) end)
    end
end

function boot.show(theFlow)
    flow = theFlow
    target = 0
    local scene, size = ui.screen("mobrel · 演示")
    scene:addChild(ui.label("一个用 Lua 写的小游戏", 28, size.width / 2, size.height - 130, ui.colors.dim))
    local track = ui.panel(620, 44, { r = 20, g = 26, b = 50 })
    track:setPosition(size.width / 2, 300)
    scene:addChild(track)
    bar = CustomProgressTimer:create(ui.panel(600, 28, ui.colors.button), { width = 600, height = 28 })
    bar:setPosition(size.width / 2, 300)
    bar:setPercentage(0)
    scene:addChild(bar)
    status = ui.label("", 24, size.width / 2, 360)
    scene:addChild(status)
    news = ui.label("", 24, size.width / 2, 220, ui.colors.gold)
    scene:addChild(news)
    if images.check() == "ready" then
        status:setString("package images already extracted")
        startUpdate()
    else
        status:setString("first start: extracting the package images")
        waitForImages(kExtractFrames)
    end
end

return boot
