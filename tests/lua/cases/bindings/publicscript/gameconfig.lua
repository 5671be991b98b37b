-- The shapes of binding errors and messages, as scripts meet them.
local testkit = require "testkit"
local check = testkit.check

local function error_of(f, ...)
    local ok, message = pcall(f, ...)
    return not ok and tostring(message) or nil
end

function _G_GET_CALLSTACK() return "" end

function launch()
    local msg = CMsg:CreateMsgByType(1, 2)

    -- An object function given the class table in slot 1.
    local message = error_of(CMsg.GetSize, CMsg)
    check(message and message:find("error in function 'lua_mobrel_CMsg_GetSize'.", 1, true)
        and message:find("argument #1 is", 1, true), "object function on the class: " .. tostring(message))

    -- A class function given an object in slot 1.
    message = error_of(CMsg.CreateMsgByType, msg, 1, 2)
    check(message and message:find("error in function 'lua_mobrel_CMsg_CreateMsgByType'.", 1, true),
        "class function on an object: " .. tostring(message))

    -- A destroyed object.
    local gone = CMsg:CreateMsgByType(3, 4)
    gone:Release()
    message = error_of(gone.GetSize, gone)
    check(message and message:find("invalid 'cobj' in function 'lua_mobrel_CMsg_GetSize'", 1, true),
        "released object: " .. tostring(message))

    -- Wrong counts: logged (below, by the test runner), no error, no result.
    check(msg:WriteInt(5) == nil, "WriteInt with one argument returns nothing")
    check(CMsg:CreateMsgByType(1) == nil, "CreateMsgByType with one argument returns nothing")
    check(CSpriteBaseFun:new(1) == nil, "new with an argument returns nothing")
    check(msg:GetSize() == 5, "the failed calls changed nothing")

    -- An argument that does not convert: no call, no error.
    msg:WriteInt("many", 2)
    check(msg:GetSize() == 5, "WriteInt with a text value writes nothing")

    -- CallFunManager.
    local index = CallFunManager:setFunction(function() end)
    check(index >= 1, "setFunction gives an index")
    local handler = CallFunManager:getFunction(index)
    check(handler > 0 and CallFunManager:getIndex(handler) == index, "index and handler map both ways")
    check(CallFunManager:getFunction(0) == 0, "index 0 names no handler")
    message = error_of(CallFunManager.setFunction, CallFunManager, nil)
    check(message and message:find("error in function 'setFunction'.", 1, true), "setFunction(nil): " .. tostring(message))
    message = error_of(CallFunManager.getFunction, CallFunManager, "x")
    check(message and message:find("error in function 'getFunction'.", 1, true), "getFunction('x')")
    message = error_of(CallFunManager.getIndex, CallFunManager, 1, 2)
    check(message and message:find("error in function 'getIndex'.", 1, true), "getIndex(1, 2)")
    -- Numbers no index or handler id can be are refused, not cast.
    for _, number in ipairs({0/0, 1e300, -1e300}) do
        message = error_of(CallFunManager.getFunction, CallFunManager, number)
        check(message and message:find("error in function 'getFunction'.", 1, true), "getFunction(" .. tostring(number) .. ")")
        message = error_of(CallFunManager.getIndex, CallFunManager, number)
        check(message and message:find("error in function 'getIndex'.", 1, true), "getIndex(" .. tostring(number) .. ")")
    end

    -- A plain object made with new, collected by the garbage collector.
    local helper = CSpriteBaseFun:new()
    check(tolua.type(helper) == "CSpriteBaseFun", "new gives a CSpriteBaseFun")
    check(CSpriteBaseFun:GetPlatform() == 2, "GetPlatform is 2")

    msg:Release()
    testkit.finish("bindings")
end
