-- The platform facade from a script on the desktop: the desktop Java side's
-- answers, the packaged images of the zip given with --package, the text
-- cipher with no configured key, and other platforms' services, which do
-- nothing.
local testkit = require "testkit"
local check = testkit.check

function _G_GET_CALLSTACK() return "[case] call stack" end

local function read_all(path)
    local file = io.open(path, "rb")
    if not file then return nil end
    local bytes = file:read("*a")
    file:close()
    return bytes
end

function launch()
    local writable = eng.getWritablePath()
    check(CCrossPlatform:GetEngineVersion() == 38, "the engine version is 38")
    check(CCrossPlatform:GetDevicesSoleID() ~= "", "the device id comes from the Java side")

    check(not CCrossPlatform:IsFileExist("Image/sheet.png"), "a fresh writable directory has no images")
    CCrossPlatform:ReleaseApk(writable)
    check(CCrossPlatform:IsFileExist("Image/sheet.png") and CCrossPlatform:IsFileExist("Image/sheet.plist"),
        "the packaged images are extracted into the writable directory")
    local sheet = read_all(writable .. "Image/sheet.plist")
    check(sheet and sheet:find("<plist", 1, true), "the extracted sheet is the package's")
    local file = io.open(writable .. "Image/sheet.png", "wb")
    file:write("changed")
    file:close()
    CCrossPlatform:ReleaseApk(writable)
    check(read_all(writable .. "Image/sheet.png") == "changed", "an extracted file is never replaced")

    check(CCrossPlatform:DESEncrypt("text") == "", "without a configured key nothing is ciphered")
    CCrossPlatform:OpenInputDialog(1, 2, "name")
    CCrossPlatform:StartIdxLoading("bag", "wait")
    CCrossPlatform:StopIdxLoading("shop")
    CCrossPlatform:StopIdxLoading("bag")
    check(select("#", CCrossPlatform:YM_event_dectionary("buy", "a", nil)) == 0,
        "other platforms' services take their arguments and give nothing")
    CCrossPlatform:WriteLuaLog(nil)
    check((read_all(writable .. "error.log") or ""):find("[case] call stack", 1, true),
        "WriteLuaLog(nil) appends the call stack")
    testkit.finish("cross platform")
end
