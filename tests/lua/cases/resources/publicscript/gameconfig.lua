-- The resource forwards of sBaseFun and the sprite utilities from a script:
-- the sprite-frame index brings a dropped sheet back, frame animations check
-- their pattern, assets are registered, preloaded and purged, a node becomes
-- a sprite after the frame, and the screen is saved under the writable
-- directory.
require "no_accounts"
local testkit = require "testkit"
local check = testkit.check

function _G_GET_CALLSTACK() return "" end

local SHEET = "images/sheet.plist"
local cutSizes = {}

local function spriteFrameIndex()
    sBaseFun:preLoadPlistFile({ SHEET })
    check(eng.SpriteFrameCache.getSpriteFrame("coin.png") == nil, "indexing loads nothing")
    check(sBaseFun:getSpriteFrame("coin.png") ~= nil, "an indexed frame loads its sheet")
    CSpriteBaseFun:ReleaseAniRes(SHEET)
    check(eng.SpriteFrameCache.getSpriteFrame("coin.png") == nil, "ReleaseAniRes drops the frames")
    check(sBaseFun:getSpriteFrame("ship.png") ~= nil, "the dropped sheet comes back by name")
    check(sBaseFun:getSpriteFrame("no-such-frame") == nil, "an unknown frame gives nil")
    CSpriteBaseFun:ReleaseAllUnuseRes()
end

local function animations()
    check(CSpriteBaseFun:LoadAnimation(SHEET, "images/sheet.png", "coin%d.png", 3, 0.1) ~= nil,
          "a pattern with one %d gives an animation")
    check(CSpriteBaseFun:LoadAnimation(SHEET, "images/sheet.png", "coin%s.png", 3, 0.1) == nil,
          "a pattern with another conversion gives nil")
end

local function assets()
    sBaseFun:setAssetDefaultLife(0, 10)
    sBaseFun:addToResourceManager("images/sheet.png", 0, 0)
    sBaseFun:addPreloadAsset("images/sheet.png", 0, 5, 0)
    sBaseFun:removeFromeResouceManager("images/sheet.png")
    sBaseFun:addToResourceManager("images/sheet.png", 0, 0)
    sBaseFun:purgeCommonAssets(0, 1)
    check(eng.TextureCache.getTextureForKey("images/sheet.png") ~= nil,
          "a purge keeps a texture the sheet's frames still use")
    check(CCrossPlatform:GetUsedTextureMemory() == eng.TextureCache.getCachedTextureMemory(),
          "texture memory is the cache's figure")
end

local function captures()
    local node = eng.LayerColor:create({ r = 255, g = 0, b = 0, a = 255 }, 30, 17)
    node:retain() -- kept until the frame's render has drawn it
    local index = CallFunManager:setFunction(function(sprite)
        cutSizes[#cutSizes + 1] = sprite:getContentSize()
        node:release()
    end)
    CSpriteBaseFun:CutNodeSprite(node, index, 30, 17)
    local path = CCrossPlatform:Cut_Screen_To_File("shot.png")
    check(path:sub(-9) == "/shot.png" and not path:find("screenshots"),
          "the screenshot's path is under the writable directory: " .. path)
end

function launch()
    eng.Director.runWithScene(eng.Scene:create())
    spriteFrameIndex()
    animations()
    assets()
    captures()
    host.on_frame(function(frame)
        if frame == 2 then
            check(#cutSizes == 1, "the capture's callback ran once")
            local size = cutSizes[1] or {}
            check(size.width == 32 and size.height == 20, "30 x 17 is captured as 32 x 20, not "
                  .. tostring(size.width) .. " x " .. tostring(size.height))
            testkit.finish("resources")
        end
    end)
end
