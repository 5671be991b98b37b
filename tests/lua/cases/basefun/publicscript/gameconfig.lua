-- The game data store and the small utilities of sBaseFun.
local testkit = require "testkit"
local check = testkit.check

function _G_GET_CALLSTACK() return "" end

function launch()
    sBaseFun:setI("gold", 120)
    sBaseFun:setD("ratio", 0.1)
    sBaseFun:setS("name", "hero")
    check(sBaseFun:getI("gold") == 120, "integers round trip")
    check(sBaseFun:getS("ratio") == "0.100000", "numbers keep six decimals: " .. sBaseFun:getS("ratio"))
    check(sBaseFun:getD("ratio") == 0.1, "0.1 reads back")
    check(sBaseFun:getS("name") == "hero", "texts round trip")
    check(sBaseFun:getI("missing") == 0 and sBaseFun:getS("missing") == "", "missing keys give defaults")
    check(sBaseFun:getI("name") == 0, "a text that is no number reads as 0")
    sBaseFun:ClearBaseData()
    check(sBaseFun:getI("gold") == 0, "ClearBaseData empties the store")

    local text = sBaseFun:GetSimpleRandomStr(16)
    check(#text == 16 and text:match("^[0-9a-zA-Z]+$"), "random letters and digits: " .. text)
    check(sBaseFun:GetSimpleRandomStr(12, true):match("^%d+$"), "digits only")
    check(#sBaseFun:GetSimpleRandomStr(100) == 63, "random strings stop at 63 characters")

    local before = sBaseFun:getTime()
    check(type(before) == "number" and type(sBaseFun:getsTime()) == "number", "clocks give numbers")

    -- "中文" in GB2312 is D6 D0 CE C4.
    local gb = sBaseFun:utoa("中文")
    check(gb == "\214\208\206\196", "utoa converts to GB2312")
    check(sBaseFun:atou(gb) == "中文", "atou converts back")
    check(CSpriteBaseFun:Lua_u2g("中文") == gb and CSpriteBaseFun:Lua_g2u(gb) == "中文", "GBK helpers")
    check(CSpriteBaseFun:IsChinese(gb, 0) == 1 and CSpriteBaseFun:IsChinese("ab", 0) == 0, "IsChinese gives 1 or 0")

    sBaseFun:LuaLog("[demo-log] a line from the script")
    testkit.finish("basefun")
end
