-- The accounts, against the account server the host points at
-- (MOBREL_ACCOUNT_URL, set by mobrel-devserver): the login screen registers,
-- logs in (registering a name the server does not know yet), logs in with an
-- account saved on this device or plays as a guest; the server list then
-- logs in to the chosen game server, and the account is saved on the device
-- with its password protected. The native account object calls the global
-- functions below.
local account = {}

local kUser, kPassword = "demo-player", "demo-password-1"
local kGuest = "demo-guest"
local kFirstSlot = 0

-- Server error codes the player can be told about (the account server's table).
local kUnknownUser, kUserExists = 4, 6
local errorTexts = {
    [2] = "the request was malformed",
    [3] = "the request's signature is wrong",
    [kUnknownUser] = "no account of that name",
    [5] = "wrong password",
    [kUserExists] = "that name is taken",
    [7] = "that name is not allowed",
    [8] = "the device clock is wrong",
    [9] = "log in to the account server first",
}
local texts = {
    ConnectLoginServerFailed = "cannot reach the account server",
    LoginGameServerFailed = "cannot log in to the game server",
}

local finished
-- How the player is coming in: "login", "register", "saved" or "guest".
local way = "login"
local user = kUser
local server = "demo-server"
local hashcodes = {} -- kept in memory only: a hashcode is a credential

local function say(text) print("[demo] account: " .. text) end

-- why: for the player, when the failure is not the account server's answer.
local function stop(ok, why)
    local done = finished
    finished = nil
    if done then done(ok, why) end
end

-- Configuration and platform questions.
function G_GetConfig(key)
    if key == "loginsvraddres" or key == "gamesvraddres" then
        return os.getenv("MOBREL_ACCOUNT_URL") or ""
    end
    return nil -- "appid": the build's default application id
end
for _, name in ipairs({ "G_Is91Platform", "G_IsPPPlatform", "G_IsTBTPlatform", "G_IsJYPlatform",
    "G_IsYDPlatform", "G_IsYDAPPPlatform", "G_IsTamvoroApiPlatform" }) do
    _G[name] = function() return false end
end
function G_Get_CurServerName() return server end
function GetString(key) return texts[key] or key end
function GetErrorString(code) return errorTexts[code] or ("server error " .. tostring(code)) end

function UDK_Get_HashCode(user) return hashcodes[user] or "" end
function UDK_Set_Hashcode(hashcode, uid)
    hashcodes[user] = hashcode
    say("the account server knows the player as uid " .. uid)
end

-- The login screen's callbacks.
function LoginFrame_stop_loading() end
function LoginFrame_LoginSuccess()
    say(way == "register" and "registered and logged in" or "logged in to the account server")
    stop(true)
end
function g_set_process_finish() end
function msg_confirm_dialog(text) say("registration dialog: '" .. text .. "'") end
function msg_confirm_dialog_regist_and_login(text) say("login dialog: '" .. text .. "'") end

local function login()
    way = "login"
    user = kUser
    say("logging in as '" .. kUser .. "'")
    CHttpLoginAndRegist:GetLARObj():Login(kUser, kPassword, false)
end

local function register()
    way = "register"
    user = kUser
    say("registering '" .. kUser .. "'")
    local accounts = CHttpLoginAndRegist:GetLARObj()
    accounts:SetStartGameBtnClick(false)
    accounts:Regist(kUser, kPassword)
end

-- A guest is known by this device alone: its password is the digest of a
-- text only this device has.
local function guest()
    way = "guest"
    user = kGuest
    say("playing as a guest")
    local accounts = CHttpLoginAndRegist:GetLARObj()
    accounts:LoginGuestMD5(kGuest, accounts:GetStringMD5("guest of " .. eng.getWritablePath()), false)
end

-- The error texts come from GetErrorString, so the code is known by its text.
function LoginFrame_LoginGameFailed_WithErrorStr(text)
    if way == "register" and text == errorTexts[kUserExists] then
        say("the server knows '" .. kUser .. "' already")
        login()
    elseif way == "login" and text == errorTexts[kUnknownUser] then
        register()
    else
        say("failed: " .. text)
        stop(false)
    end
end
LoginFrame_LoginFailed_WithErrorStr = LoginFrame_LoginGameFailed_WithErrorStr
function msg_brodcast_login_failed_dialg(text)
    say("game server login failed: " .. text)
    stop(false)
end

function LoginFrame_OpenLoginSuc_Brodcast_Dlg()
    CCrossPlatform:StopLoading()
    say("logged in to game server '" .. server .. "'")
    -- A saved account is on the device already; a guest's never is.
    if way == "login" or way == "register" then UDK_AddLastUserPwds(kUser, kPassword) end
    stop(true)
end

-- The saved accounts (the Java login dialog lists them): one slot per
-- account, the password protected with this device's key.
local function slotOf(name)
    for slot = 0, 9 do
        if eng.UserDefault.getStringForKey("username_" .. slot, "") == name then return slot end
    end
    return nil
end

function UDK_AddLastUserPwds(name, password)
    local slot = slotOf(name) or kFirstSlot
    eng.UserDefault.setStringForKey("username_" .. slot, name)
    eng.UserDefault.setStringForKey("password_" .. slot, CCrossPlatform:ProtectPassword(password))
    say("account saved in slot " .. slot .. " (password protected)")
end

function UDK_DelUserPwd(name)
    local slot = slotOf(name)
    if not slot then return end
    eng.UserDefault.setStringForKey("username_" .. slot, "")
    eng.UserDefault.setStringForKey("password_" .. slot, "")
end

-- The names of the accounts saved on this device, in slot order: what the
-- device's login dialog offers.
function account.saved()
    local names = {}
    for slot = 0, 9 do
        local name = eng.UserDefault.getStringForKey("username_" .. slot, "")
        if name ~= "" then names[#names + 1] = name end
    end
    return names
end

function account.user() return user end

-- The saved account at position (0 first: account.saved()[position + 1]).
-- Its password never comes to the scripts: the native side reads it.
local function loginSaved(position)
    way = "saved"
    local accounts = CHttpLoginAndRegist:GetLARObj()
    if not accounts:LoginSavedAccount(position, false) then
        say("the saved account at position " .. position .. " cannot be used")
        stop(false, "this device cannot read that saved account")
        return
    end
    user = accounts:GetUserName()
    say("logging in as '" .. user .. "', saved on this device")
end

local function begin(done, how)
    if not os.getenv("MOBREL_ACCOUNT_URL") then return false end
    finished = done
    account.deadline = os.time() + 15
    how()
    return true
end

-- The login screen's ways in; done(ok, why) is called once the account
-- server has answered, or a saved account could not be used. False when no
-- account server was given.
function account.login(done) return begin(done, login) end
function account.register(done) return begin(done, register) end
function account.guest(done) return begin(done, guest) end
function account.loginSaved(position, done)
    return begin(done, function() loginSaved(position) end)
end

-- The game-server login to the named server, after an account login.
function account.enterServer(name, done)
    return begin(done, function()
        server = name
        say("logging in to game server '" .. name .. "'")
        CHttpLoginAndRegist:GetLARObj():LoginGameServer(name)
    end)
end

function account.overdue()
    return finished ~= nil and os.time() > account.deadline
end

return account
