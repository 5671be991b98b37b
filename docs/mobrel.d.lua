---@meta
-- Generated from the registered binding tables; do not edit by hand.

eng = {}
--- raise the named custom event
---@param arg1 string
function eng.dispatchCustomEvent(arg1) end
--- the writable directory, ending in "/"
---@return string
function eng.getWritablePath() end
--- call fn(dt) every interval seconds (0: every frame) until unscheduled; returns the entry id
---@param arg1 function
---@param arg2 number
---@param arg3 boolean
---@return integer
function eng.scheduleScriptFunc(arg1, arg2, arg3) end
--- stop a scheduled script function
---@param arg1 integer
function eng.unscheduleScriptEntry(arg1) end

---@class eng.Ref
eng.Ref = {}
--- keep the object alive until a matching release
function eng.Ref:retain() end
--- drop one reference
function eng.Ref:release() end
--- the current reference count
---@return integer
function eng.Ref:getReferenceCount() end

eng.UserDefault = {}
--- the stored boolean (default false)
---@param arg1 string
---@param arg2 boolean
---@return boolean
---@overload fun(arg1: string): boolean
function eng.UserDefault.getBoolForKey(arg1, arg2) end
--- store a boolean
---@param arg1 string
---@param arg2 boolean
function eng.UserDefault.setBoolForKey(arg1, arg2) end
--- the stored integer (default 0)
---@param arg1 string
---@param arg2 integer
---@return integer
---@overload fun(arg1: string): integer
function eng.UserDefault.getIntegerForKey(arg1, arg2) end
--- store an integer
---@param arg1 string
---@param arg2 integer
function eng.UserDefault.setIntegerForKey(arg1, arg2) end
--- the stored float (default 0)
---@param arg1 string
---@param arg2 number
---@return number
---@overload fun(arg1: string): number
function eng.UserDefault.getFloatForKey(arg1, arg2) end
--- store a float
---@param arg1 string
---@param arg2 number
function eng.UserDefault.setFloatForKey(arg1, arg2) end
--- the stored double (default 0)
---@param arg1 string
---@param arg2 number
---@return number
---@overload fun(arg1: string): number
function eng.UserDefault.getDoubleForKey(arg1, arg2) end
--- store a double
---@param arg1 string
---@param arg2 number
function eng.UserDefault.setDoubleForKey(arg1, arg2) end
--- the stored text (default "")
---@param arg1 string
---@param arg2 string
---@return string
---@overload fun(arg1: string): string
function eng.UserDefault.getStringForKey(arg1, arg2) end
--- store a text
---@param arg1 string
---@param arg2 string
function eng.UserDefault.setStringForKey(arg1, arg2) end

---@class CSpriteBaseFun : Singleton<CSpriteBaseFun>
CSpriteBaseFun = {}
--- a new instance (collected by the garbage collector)
---@return userdata
function CSpriteBaseFun:new() end
--- write the text to the engine log
---@param arg1 string
function CSpriteBaseFun:LogLua(arg1) end
--- the platform code: 2 (Android)
---@return integer
function CSpriteBaseFun:GetPlatform() end
--- 1 when the bytes at pos (from 0) start a double-byte GBK character, else 0
---@param arg1 string
---@param arg2 integer
---@return integer
function CSpriteBaseFun:IsChinese(arg1, arg2) end
--- GB2312 to UTF-8
---@param arg1 string
---@return string
function CSpriteBaseFun:Lua_a2u(arg1) end
--- GBK to UTF-8
---@param arg1 string
---@return string
function CSpriteBaseFun:Lua_g2u(arg1) end
--- UTF-8 to GB2312
---@param arg1 string
---@return string
function CSpriteBaseFun:Lua_u2a(arg1) end
--- UTF-8 to GBK
---@param arg1 string
---@return string
function CSpriteBaseFun:Lua_u2g(arg1) end

---@class CMsg : eng.Ref
CMsg = {}
--- a message holding the first len bytes of data
---@param arg1 string
---@param arg2 integer
---@return userdata
function CMsg:CreateMsg(arg1, arg2) end
--- an empty message of mode and action
---@param arg1 integer
---@param arg2 integer
---@return userdata
function CMsg:CreateMsgByType(arg1, arg2) end
--- byte 3
---@return integer
function CMsg:GetAction() end
--- the bytes from offset 0 up to the first zero byte
---@return string
function CMsg:GetData() end
--- byte 2
---@return integer
function CMsg:GetMode() end
--- the size in bytes
---@return integer
function CMsg:GetSize() end
--- move the position by delta; write: the size follows
---@param arg1 integer
---@param arg2 boolean
function CMsg:Jump(arg1, arg2) end
--- read a big-endian integer of width bytes
---@param arg1 integer
---@return integer
function CMsg:ReadInt(arg1) end
--- read a len-byte text field
---@param arg1 integer
---@return string
function CMsg:ReadStr(arg1) end
--- destroy a message the script built
function CMsg:Release() end
--- append value as a big-endian integer of width bytes
---@param arg1 integer
---@param arg2 integer
function CMsg:WriteInt(arg1, arg2) end
--- store n as the length field
---@param arg1 integer
function CMsg:WritePackSize(arg1) end
--- append text as a field of exactly len bytes
---@param arg1 string
---@param arg2 integer
function CMsg:WriteStr(arg1, arg2) end
--- true when the compression flag is set
---@return boolean
function CMsg:needunzip() end
--- inflate the bytes from offset to the end in place
---@param arg1 integer
function CMsg:unzip(arg1) end

---@class sBaseFun
sBaseFun = {}
--- the stored integer of key, 0 when absent
---@param arg1 string
---@return integer
function sBaseFun:getI(arg1) end
--- the stored number of key, 0 when absent
---@param arg1 string
---@return number
function sBaseFun:getD(arg1) end
--- the stored text of key, "" when absent
---@param arg1 string
---@return string
function sBaseFun:getS(arg1) end
--- store an integer
---@param arg1 string
---@param arg2 integer
function sBaseFun:setI(arg1, arg2) end
--- store a number (kept to six decimals)
---@param arg1 string
---@param arg2 number
function sBaseFun:setD(arg1, arg2) end
--- store a text
---@param arg1 string
---@param arg2 string
function sBaseFun:setS(arg1, arg2) end
--- empty the store
function sBaseFun:ClearBaseData() end
--- length (at most 63) random letters and digits, or digits only
---@param arg1 integer
---@param arg2 boolean
---@return string
---@overload fun(arg1: integer): string
function sBaseFun:GetSimpleRandomStr(arg1, arg2) end
--- no effect
function sBaseFun:ReleaseSimpleRandomStr() end
--- wall-clock milliseconds, wrapping at 2^32
---@return integer
function sBaseFun:getTime() end
--- wall-clock microseconds, wrapping at 2^32
---@return integer
function sBaseFun:getsTime() end
--- UTF-8 to GB2312
---@param arg1 string
---@return string
function sBaseFun:utoa(arg1) end
--- GB2312 to UTF-8
---@param arg1 string
---@return string
function sBaseFun:atou(arg1) end
--- write the text to the engine log
---@param arg1 string
function sBaseFun:LuaLog(arg1) end

---@class sNetWork
sNetWork = {}
--- start connecting (no address: the last one again); outcome: event 1000 or 1004
---@param arg1 string
---@param arg2 integer
---@return boolean
---@overload fun(): boolean
---@overload fun(arg1: string): boolean
function sNetWork:connect(arg1, arg2) end
--- stop the connection, dropping what is undelivered
function sNetWork:disconnect() end
--- queue a message for sending (code 0 keeps the request code); false when refused
---@param arg1 userdata
---@param arg2 integer
---@return boolean
function sNetWork:SendMsg(arg1, arg2) end
--- the message being delivered; nil outside PressNetWorkMsg
---@return userdata
function sNetWork:GetMsgInterface() end
--- set the current request code
---@param arg1 integer
function sNetWork:SetNetCode(arg1) end
--- the current request code
---@return integer
function sNetWork:GetNetCode() end
--- the network library's log level, 0-5
---@param arg1 integer
function sNetWork:SetNetLogLev(arg1) end
--- the layout of mode and action (first or second), nil without one
---@param arg1 integer
---@param arg2 integer
---@param arg3 boolean
---@return string
function sNetWork:GetNetProtocol(arg1, arg2, arg3) end
--- reload network/Protocol.xml
function sNetWork:LoadNetConf() end
--- inflate the delivered message if compressed; log when it has no layout
---@return integer
function sNetWork:DecodeMsg() end
--- no effect
function sNetWork:EncodeMsg() end

---@class CFileIoFun
CFileIoFun = {}
--- the bytes of the file found through the search paths, as read; nil when missing or empty (mode is ignored)
---@param arg1 string
---@param arg2 string
---@return string?
---@overload fun(arg1: string): string?
function CFileIoFun:getFileData(arg1, arg2) end
--- true when the file at this exact path can be opened for reading
---@param arg1 string
---@return boolean
function CFileIoFun:isFileAccess(arg1) end
--- delete the file at this path
---@param arg1 string
function CFileIoFun:removeFile(arg1) end
--- the array of a property-list file (dictionaries as tables); empty when missing or malformed
---@param arg1 string
---@return table
function CFileIoFun:loadXmlFile(arg1) end

---@class CallFunManager
CallFunManager = {}
--- store a callback function; returns its index for native widgets (1, 2, ...)
---@param arg1 function
---@return integer
function CallFunManager:setFunction(arg1) end
--- the script handler id of an index, 0 if none
---@param arg1 integer
---@return integer
function CallFunManager:getFunction(arg1) end
--- the index of a script handler id, 0 if none
---@param arg1 integer
---@return integer
function CallFunManager:getIndex(arg1) end

host = {}
--- stop after this frame; the process exits with status (default 0)
---@param arg1 integer
---@overload fun()
function host.quit(arg1) end
--- call fn(frame) at the start of every frame
---@param arg1 function
function host.on_frame(arg1) end
--- the activity goes to the background before the next frame
function host.enter_background() end
--- the activity comes back before the next frame
function host.enter_foreground() end
--- "playing", "paused" or "ended"
---@return string
function host.music_state() end
