/*
 * Takes a player from account login or registration to the game server. A request starts in
 * ProAction or a channel's own entry point; its URL is either signed here with an MD5 digest or
 * composed by a script, and Send pairs it with a completion method of the same object. Completions
 * store the answer's hashcode, platform and uid in members, which LoginGameServer then signs and
 * sends, so they must be stored before that second request. The 360 login first trades a code for
 * a token and the token for user details. Scripts learn the outcomes through named Lua functions.
 */
#include "Classes/CHttpLoginAndRegist.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "Classes/AccountQuery.h"
#include "Classes/AccountResponseReaders.h"
#include "Classes/CCrossPlatform.h"
#include "Classes/CallLuaFun.h"
#include "Classes/GameSettings.h"
#include "Classes/PasswordProtection.h"
#include "Classes/SavedAccounts.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/platform/UserDefault.h"

// The query forms, each appended to an address.
constexpr char logon_par_format[] = "?a=%s&hashcode=%s&appid=%s&user=%s&pwd=%s&time=%d&key=%s";
// Loginjy lists its values in the order of these parameters: hashcode, uid, session. SignedUrl
// appends the signature last, which is why key closes each signed form.
constexpr char logon_jy_par_format[] = "?a=login&hashcode=%s&user=%s&sessionid=%s&key=%s";
constexpr char logon_yd_par_format[] = "?a=login&hashcode=%s&appid=%s&user=%s&usertoken=%s&key=%s";
constexpr char logon_tbt_par_format[] = "?a=login&hashcode=%s&user=%s&token=%s&time=%d&key=%s";
// The user parameter receives the uid and hash receives m_hashcode, both taken from the account
// server's answer.
constexpr char logon_server_par_format[] =
    "?a=loginserver&platform=%s&server=%s&user=%s&hash=%s&key=%s";
constexpr char logon_get_default_name[] = "?a=quickreg&time=%d&key=%s";
// The three 360 forms have no key parameter: Send360 signs nothing and fills in the appkey and one
// value, a code or a token.
constexpr char k360TokenForm[] = "?a=get_token&appkey=%s&code=%s";
constexpr char k360UserForm[] = "?a=get_user&appkey=%s&token=%s";
constexpr char k360RefreshForm[] = "?a=refresh_token&appkey=%s&token=%s";

// A failure of a channel login: its log line (null: none) and the text for
// the player (null: "GetString"("ConnectLoginServerFailed")).
struct ChannelFailure {
    const char* log;
    const char* text;
};

// What differs between the channels' completions.
struct ChannelRules {
    // Used only in the log line that reports a successful login.
    const char* name;
    // When false, ChannelLoginCompleted keeps the m_uid recorded when the login was sent, because
    // the short answer brings none.
    bool readsUid;          // the account reader instead of the short one
    bool logsNoConnection;  // "无法连接账号服务器" after the failed request's line
    // Null selects the localised connection text, as it does for the texts in ChannelFailure.
    const char* failedText; // the request failed
    ChannelFailure empty;
    ChannelFailure unreadable;
    bool logsErrorMessage;   // "ERROR:%s" with the server's message
    const char* absentText;  // "GetErrorString" gave no text
    bool hands100104To91Sdk; // code 100104 opens the channel SDK's login
};

namespace {

constexpr char kConnectFailed[] = "ConnectLoginServerFailed";
constexpr char kGameServerFailed[] = "LoginGameServerFailed";
constexpr char kRegistTag[] = "GET Regist";
// Servers differ in their success code: account, game-server and 360 token answers use 1, while
// the API answers read by ApiLoginCompleted use 0.
constexpr int kAccountSuccess = 1;
constexpr int kApiSuccess = 0;
constexpr int kPlatformReLogin = 100104;
// Stands in for the return code when the game server's body cannot be parsed, so that case runs
// through the same error-message path as a refusal.
constexpr int kGameLoginUnreadable = -1;
// How long after its arrival an authorisation code may be used again by the Get360AccessToken
// overload without arguments.
constexpr int kAuthCodeLifeSeconds = 30;
// A 360 token counts as overdue this many seconds before its recorded expiry, which leaves time to
// fetch a new one.
constexpr int kTokenRefreshMarginSeconds = 100;

constexpr ChannelFailure kNullLogged{"[qvr] Response is null!", nullptr};
constexpr ChannelFailure kUnreadableLogged{"[qvr] Parse response failed!", nullptr};
// Suppresses the log line only; the player still gets the localised connection text, since the
// second member is null too.
constexpr ChannelFailure kSilent{nullptr, nullptr};
constexpr ChannelRules k91Rules{"91", false,   false, nullptr, kNullLogged, kUnreadableLogged,
                                true, nullptr, true};
// The one channel here whose uid is replaced by the one in the server's answer.
constexpr ChannelRules kPPRules{"PP", true,    true, nullptr, kNullLogged, kUnreadableLogged,
                                true, nullptr, false};
constexpr ChannelRules kYDRules{"YD", false,   false, nullptr, kNullLogged, kUnreadableLogged,
                                true, nullptr, false};
constexpr ChannelRules kJYRules{"JY",    false, false,   nullptr, kSilent,
                                kSilent, false, nullptr, false};
// The one channel with fixed texts of its own for the player; the others fall back to the
// localised connection text.
constexpr ChannelRules kTBTRules{"TBT",
                                 false,
                                 true,
                                 "无法连接账号服务器",
                                 {"Response is null!", "账号服务器返回参数为空"},
                                 {"Parse response failed!", "账号服务器返回参数错误"},
                                 true,
                                 "账号服务器出错了",
                                 false};

// Building a std::string from a null pointer is undefined, so incoming C strings pass through here
// first.
std::string Text(const char* text) { return text ? text : ""; }

// The current time as the account requests carry it: 32-bit seconds.
int32_t ClampSeconds(int64_t seconds) {
    // Sums are formed in 64 bits and clamped here. A clock at 2147483640 plus 30 seconds gives
    // 2147483647 instead of wrapping to a negative time that would look long expired.
    return static_cast<int32_t>(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
int32_t NowSeconds() { return ClampSeconds(eng::wallClockSeconds()); }

const std::string& SigningKey() { return GameSettings::Get().SigningKey(); }

// --- the scripts' functions -------------------------------------------------

std::unique_ptr<std::string> LuaText(LuaWord word) { return LuaWordToString(word); }

// The fallback replaces an absent text only; an empty text from a script is kept as it is.
std::string TextOr(std::unique_ptr<std::string> text, const std::string& fallback) {
    return text ? *text : fallback;
}

bool LuaPredicate(const char* name) { return LuaWordToBool(CallLuaFun(name, LUA_RET_BOOLEAN)); }

void CallLua(const char* name) { CallLuaFun(name, LUA_RET_NONE); }
void CallLua(const char* name, const std::string& text) {
    CallLuaFun(name, LUA_RET_NONE, text.c_str());
}

std::unique_ptr<std::string> Config(const char* key) {
    return LuaText(CallLuaFun("G_GetConfig", LUA_RET_STRING, key));
}

// A localised text for the player; "" when the scripts give none.
std::string LocalisedText(const char* key) {
    return TextOr(LuaText(CallLuaFun("GetString", LUA_RET_STRING, key)), "");
}

// Callers treat a null result and an empty one differently. RequestCommonLoginCompleted, for
// example, shows the connection text for null but reports nothing for an empty message.
std::unique_ptr<std::string> ErrorMessage(const char* function, int code) {
    return LuaText(CallLuaFun(function, LUA_RET_STRING, code));
}

std::unique_ptr<std::string> CurrentServerName() {
    return LuaText(CallLuaFun("G_Get_CurServerName", LUA_RET_STRING));
}

std::string HashCodeOf(const std::string& user) {
    return TextOr(LuaText(CallLuaFun("UDK_Get_HashCode", LUA_RET_STRING, user.c_str())), "");
}

// Takes the hashcode first and the uid second. ApiLoginCompleted passes its access token in the
// hashcode's place.
void SetHashcode(const std::string& hashcode, const std::string& uid) {
    CallLuaFun("UDK_Set_Hashcode", LUA_RET_NONE, hashcode.c_str(), uid.c_str());
}

// This and LoginGameFailed end in different script functions, and the choice does not follow the
// kind of request: RequestLoginRegCompleted reports account-server failures through
// LoginGameFailed, the channel completions through LoginFailed.
void LoginFailed(const std::string& text) { CallLua("LoginFrame_LoginFailed_WithErrorStr", text); }
void LoginGameFailed(const std::string& text) {
    CallLua("LoginFrame_LoginGameFailed_WithErrorStr", text);
}

// "LoginFrame_stop_loading", then the failure with the connection text.
void StopAndReportConnectFailed() {
    CallLua("LoginFrame_stop_loading");
    LoginGameFailed(LocalisedText(kConnectFailed));
}

// The six channel predicates, always all asked, in this order.
struct Platforms {
    bool is91, isPP, isTBT, isJY, isYD, isYDAPP;
};

Platforms AskPlatforms() {
    Platforms platforms{};
    platforms.is91 = LuaPredicate("G_Is91Platform");
    platforms.isPP = LuaPredicate("G_IsPPPlatform");
    platforms.isTBT = LuaPredicate("G_IsTBTPlatform");
    platforms.isJY = LuaPredicate("G_IsJYPlatform");
    platforms.isYD = LuaPredicate("G_IsYDPlatform");
    platforms.isYDAPP = LuaPredicate("G_IsYDAPPPlatform");
    return platforms;
}

// Only writes the log line. Telling the player and stopping the loading indicator is left to
// whoever receives the refusal.
void Refuse(const char* operation, const char* reason) {
    eng::log("[qvr]request refused: %s (%s)", operation, reason);
}

bool HasBody(eng::HttpResponse* response) { return !response->getResponseData().empty(); }

void LogResponseCode(eng::HttpResponse* response) {
    eng::log("response code: %d", static_cast<int>(response->getResponseCode()));
}

CHttpLoginAndRegist* s_instance = nullptr;

} // namespace

// --- the instance -------------------------------------------------------------

CHttpLoginAndRegist* CHttpLoginAndRegist::GetLARObj() {
    // Created on first use and without a lock, so calls belong on one thread.
    if (!s_instance) s_instance = new CHttpLoginAndRegist();
    return s_instance;
}

void CHttpLoginAndRegist::ReleaseLARObj() {
    if (!s_instance) return;
    CHttpLoginAndRegist* instance = s_instance;
    // Cleared before the release, so a GetLARObj call made while the object is going away creates
    // a new one instead of returning the old.
    s_instance = nullptr;
    instance->release();
}

// --- helpers of the requests ------------------------------------------------

void CHttpLoginAndRegist::Send(const std::string& url, const char* tag, Completion completion) {
    eng::HttpRequest* request = eng::HttpRequest::create();
    request->setRequestType(eng::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setTag(tag);
    // The cast turns a member pointer of this class into the client's general callback type. It
    // holds because the target passed with it is this object, on which the completion is then
    // called.
    request->setResponseCallback(this, static_cast<eng::SEL_HttpResponse>(completion));
    eng::HttpClient::getInstance()->send(request);
}

std::string CHttpLoginAndRegist::ForLog(const std::string& text,
                                        const std::vector<std::string>& extra) const {
    // The secrets are read at the moment of logging. A URL that carries a secret not held in one
    // of these members needs it passed in extra, as Send360 does with its code or token.
    std::vector<std::string> secrets = {
        SigningKey(), m_pwd, m_hashcode, m_access_token, m_360_access_token, m_360_auth_code};
    secrets.insert(secrets.end(), extra.begin(), extra.end());
    return UrlForLog(text, secrets);
}

bool CHttpLoginAndRegist::HasSigningKey(const char* operation) const {
    if (!SigningKey().empty()) return true;
    Refuse(operation, "no signing key");
    return false;
}

// An empty result means refused, and callers test for exactly that. A URL of exactly
// kMaxRequestTextLength characters still passes.
std::string CHttpLoginAndRegist::BuiltUrl(const char* operation, const std::string& url) const {
    if (url.size() <= kMaxRequestTextLength) return url;
    Refuse(operation, "URL over 511 characters");
    return "";
}

std::string CHttpLoginAndRegist::SignedUrl(const char* operation, const std::string& field,
                                           const char* form, std::vector<std::string> values,
                                           const std::string& signingValues) const {
    // The signature is the MD5 digest of signingValues followed directly by the signing key, with
    // no separator. The caller chooses which values take part and in what order: LoginYD signs
    // ydappid, uid and token, although its URL also carries a hashcode. Both sides must join the
    // same values in the same order, so a change to signingValues changes the protocol.
    if (!HasSigningKey(operation)) return "";
    std::string signingInput = signingValues + SigningKey();
    if (signingInput.size() > kMaxRequestTextLength) {
        Refuse(operation, "signing input over 511 characters");
        return "";
    }
    // Goes in after the caller's values because key is the last parameter of the form.
    values.push_back(Md5Hex(signingInput));
    return BuiltUrl(operation, FillAddressedForm(field, form, values));
}

// --- addresses, registration and logins ---------------------------------------

void CHttpLoginAndRegist::initAddress() {
    eng::log("[qvr]call initAddress");
    Platforms platforms = AskPlatforms();
    // A function rather than a value, so the configuration is asked for this address only on the
    // branches that need it.
    auto accountAddress = [] { return TextOr(Config("loginsvraddres"), ""); };
    // The 91 and PP branches store nothing: their login URLs are composed by a script in
    // SendLuaComposedLogin.
    if (platforms.is91) {
    } else if (platforms.isJY) {
        m_jy_login_url = accountAddress() + logon_jy_par_format;
    } else if (platforms.isPP) {
    } else if (platforms.isTBT) {
        m_tbt_login_url = accountAddress() + logon_tbt_par_format;
    } else if (platforms.isYD || platforms.isYDAPP) {
        m_yd_login_url = accountAddress() + logon_yd_par_format;
    } else {
        m_login_url = accountAddress() + logon_par_format;
    }
    // Set whatever the channel, because account logins of the different channels all go on through
    // LoginGameServer.
    m_game_login_url = TextOr(Config("gamesvraddres"), "") + logon_server_par_format;
}

void CHttpLoginAndRegist::Regist(const char* user, const char* password) {
    ProAction(kActionRegist, user, password, false);
}

void CHttpLoginAndRegist::RegistBaiDu(const char* user, const char* passwordDigest) {
    // The true flag says that the password is already a digest, so ProAction sends it on without
    // hashing it again.
    ProAction(kActionRegist, user, passwordDigest, true);
}

void CHttpLoginAndRegist::Login(const char* user, const char* password, bool startGame) {
    ProAction(kActionLogin, user, password, false);
    // Read by the completions when a login succeeds: true continues to the game server, false
    // stops after the account login.
    m_start_game_btn_click = startGame;
}

void CHttpLoginAndRegist::LoginMD5(const char* user, const char* passwordDigest, bool startGame) {
    ProAction(kActionLogin, user, passwordDigest, true);
    m_start_game_btn_click = startGame;
}

void CHttpLoginAndRegist::LoginGuestMD5(const char* user, const char* passwordDigest,
                                        bool startGame) {
    ProAction(kActionGuest, user, passwordDigest, true);
    m_start_game_btn_click = startGame;
}

bool CHttpLoginAndRegist::LoginSavedAccount(int64_t position, bool startGame) {
    // Checked before narrowing: a huge number must not wrap onto a real slot.
    const bool inRange = position >= 0 && position < static_cast<int64_t>(kSavedAccountSlots);
    // A position out of range yields an empty user and so leaves by the same exit as an unused
    // slot. As an example, 4294967296 cut to 32 bits would have become slot 0.
    const std::string user = inRange ? GetUsernameByID(static_cast<unsigned>(position)) : "";
    if (user.empty()) {
        eng::log("[qvr]LoginSavedAccount: no saved account at position %lld",
                 static_cast<long long>(position));
        return false;
    }
    std::string password = GetPasswordByID(static_cast<unsigned>(position));
    // Declared directly after the string, so the early return below is covered as well as the
    // normal end.
    WipeOnExit wipePassword(password);
    // An empty password is also what a value that does not read gives back.
    if (password.empty()) {
        eng::log("[qvr]LoginSavedAccount: the password saved for position %lld cannot be read",
                 static_cast<long long>(position));
        return false;
    }
    // The digest Login would send, made here so that no unwiped copy of the
    // plain password is left behind.
    LoginMD5(user.c_str(), Md5Hex(password).c_str(), startGame);
    // True says only that the attempt was handed on. Whether it was refused, failed or succeeded
    // is reported to the scripts later.
    return true;
}

// Common start of registration, login and guest login. It records the user, then takes one of two
// ways: on the API platform a script composes the URL, elsewhere the URL is filled in and signed
// here and httpGet chooses the completion by channel.
void CHttpLoginAndRegist::ProAction(ActionType action, const char* userText,
                                    const char* passwordText, bool passwordIsDigest) {
    // Both texts are copied before SetUserAndPwd changes the members, so a caller may pass
    // pointers into m_user or m_pwd.
    const std::string user = Text(userText);
    m_action = action;
    int32_t now = NowSeconds();
    // From here on pwd is a digest in either case. It is this digest that is sent and signed; a
    // digest passed in must not be hashed a second time.
    std::string pwd = passwordIsDigest ? Text(passwordText) : Md5Hex(Text(passwordText));
    // Becomes the a parameter of the request, and the API platform's script receives the same
    // word.
    const char* word = action == kActionRegist ? "reg" : action == kActionGuest ? "guest" : "login";
    // One text serves both the URL and the signature. Reading the clock twice could put different
    // seconds into the two.
    std::string time = std::to_string(now);
    bool savesPassword = eng::UserDefault::getInstance()->getBoolForKey("login_save_password_flag");
    SetUserAndPwd(user, savesPassword ? "" : pwd);
    std::string hashcode = HashCodeOf(user);
    // A configured appid wins, even an empty one; the default applies when the configuration has
    // none.
    std::string appid = TextOr(Config("appid"), GameSettings::Get().DefaultAppId());
    if (LuaPredicate("G_IsTamvoroApiPlatform")) {
        auto tokenUrl = LuaText(
            CallLuaFun("G_GetLoginTokenURL", LUA_RET_STRING, user.c_str(), pwd.c_str(), word));
        if (!tokenUrl) {
            eng::log("[qvr]pURLStr is null");
        } else if (action == kActionGuest) {
            eng::log("[qvr]httpGetApiGuest");
            httpGetApiGuest(*tokenUrl);
        } else {
            eng::log("[qvr]httpGetApi");
            httpGetApi(*tokenUrl);
        }
        return;
    }
    // The values stand in the order of the form's parameters, while the signature covers user,
    // digest and time. For user "ann", digest "d1" and time 50, the signed text is "annd150"
    // followed by the signing key.
    std::string url = SignedUrl("ProAction", m_login_url, logon_par_format,
                                {word, hashcode, appid, user, pwd, time}, user + pwd + time);
    // Nothing was sent, so no completion will run; the scripts must be told here or their loading
    // state would stay.
    if (url.empty()) {
        StopAndReportConnectFailed();
        return;
    }
    httpGet(url);
}

void CHttpLoginAndRegist::SetUserAndPwd(const std::string& user, const std::string& password) {
    // Only the user name is logged, not the password.
    m_user = user;
    m_pwd = password;
    eng::log("[qvr]SetUserAndPwd user:%s", user.c_str());
}

void CHttpLoginAndRegist::ResetUserAndPwd() {
    m_user.clear();
    m_pwd.clear();
}

std::string CHttpLoginAndRegist::GetStringMD5(const std::string& text) const {
    return Md5Hex(text);
}

// --- senders ----------------------------------------------------------------------

void CHttpLoginAndRegist::httpGet(const std::string& url) {
    // The completion is chosen when the request is sent, because the channels differ in answer
    // format and failure texts. The first true predicate wins here, as in initAddress, but the two
    // test the channels in different orders, so they agree as long as at most one channel is true.
    Platforms platforms = AskPlatforms();
    Completion completion = &CHttpLoginAndRegist::RequestLoginRegCompleted;
    if (platforms.is91)
        completion = &CHttpLoginAndRegist::Request91LoginCompleted;
    else if (platforms.isYD || platforms.isYDAPP)
        completion = &CHttpLoginAndRegist::RequestYDLoginCompleted;
    else if (platforms.isJY)
        completion = &CHttpLoginAndRegist::RequestjyLoginCompleted;
    else if (platforms.isPP)
        completion = &CHttpLoginAndRegist::RequestPPLoginCompleted;
    else if (platforms.isTBT)
        completion = &CHttpLoginAndRegist::RequestTBTLoginCompleted;
    Send(url, kRegistTag, completion);
    CCrossPlatform::StartLoading();
}

void CHttpLoginAndRegist::httpGetApi(const std::string& url) {
    // The API answer has its own fields and success code, so it goes to a completion of its own
    // whatever the channel predicates say.
    Send(url, kRegistTag, &CHttpLoginAndRegist::RequestLoginRegApiCompleted);
    eng::log("[qvr]httpGet:%s", ForLog(url).c_str());
    CCrossPlatform::StartLoading();
}

void CHttpLoginAndRegist::httpGetApiGuest(const std::string& url) {
    Send(url, "GET Guest", &CHttpLoginAndRegist::RequestLoginRegApiGuestCompleted);
    eng::log("[qvr]Guest:%s", ForLog(url).c_str());
    CCrossPlatform::StartLoading();
}

void CHttpLoginAndRegist::httpGetEx(const std::string& url) {
    // Unlike httpGet this asks for no channel: the answer goes to RequestCommonLoginCompleted in
    // every case.
    Send(url, kRegistTag, &CHttpLoginAndRegist::RequestCommonLoginCompleted);
    eng::log("[qvr]httpGet:%s", ForLog(url).c_str());
    CCrossPlatform::StartLoading();
}

// --- completions of the account server ------------------------------------------

void CHttpLoginAndRegist::RequestLoginRegCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    if (!response) {
        StopAndReportConnectFailed();
        CCrossPlatform::StopLoading();
        return;
    }
    LogResponseCode(response);
    if (!response->isSucceed()) {
        eng::log("error buffer: %s", ForLog(response->getErrorBuffer()).c_str());
        StopAndReportConnectFailed();
        return;
    }
    if (!HasBody(response)) {
        StopAndReportConnectFailed();
        CCrossPlatform::StopLoading();
        return;
    }
    AccountAnswer answer;
    if (!ParseResponse(response->getResponseData(), answer)) {
        CallLua("LoginFrame_stop_loading");
        std::string text = LocalisedText(kConnectFailed);
        LoginGameFailed(text);
        CallLua("G_fyrnoke_log_Error", text);
        CCrossPlatform::StopLoading();
        return;
    }
    // Stored before the code is looked at, so a refused login replaces these members too.
    // LoginGameServer reads them from here.
    m_hashcode = answer.hashcode;
    m_platform = answer.platform;
    m_uid = answer.uid;
    if (answer.code == kAccountSuccess) {
        SetHashcode(m_hashcode, m_uid);
        CallLua("LoginFrame_LoginSuccess");
        // Without the start request the login ends here, and the indicator has to be closed.
        // Otherwise it stays up, as the game-server request follows and its completion takes over.
        if (!m_start_game_btn_click) {
            CCrossPlatform::StopLoading();
            return;
        }
        if (auto server = CurrentServerName()) {
            // Kept in a member because the game-server login needs the server's name as part of
            // its signature.
            m_server_name = *server;
            LoginGameServer(m_server_name.c_str());
        }
        return;
    }
    CCrossPlatform::StopLoading();
    CallLua("LoginFrame_stop_loading");
    // Three cases follow: no message ends quietly, an empty one skips the dialog but still reports
    // the failure, and a text does both.
    auto message = ErrorMessage("GetErrorString", answer.code);
    if (!message) return;
    if (!message->empty()) {
        // Registration and guest login share the second dialog; only a plain login gets the first.
        if (m_action == kActionLogin)
            CCrossPlatform::OpenLoginMsgDlg(message->c_str());
        else
            CCrossPlatform::OpenRegistMsgDlg(message->c_str());
    }
    LoginGameFailed(*message);
}

void CHttpLoginAndRegist::RequestLoginRegApiCompleted(eng::HttpClient*,
                                                      eng::HttpResponse* response) {
    ApiLoginCompleted(response, false);
}

void CHttpLoginAndRegist::RequestLoginRegApiGuestCompleted(eng::HttpClient*,
                                                           eng::HttpResponse* response) {
    ApiLoginCompleted(response, true);
}

// Shared by the normal and the guest login. Both answers are brought into the guest form, so
// storing and checking exist once, and the guest flag matters again only after success.
void CHttpLoginAndRegist::ApiLoginCompleted(eng::HttpResponse* response, bool guest) {
    if (!response || !response->isSucceed()) {
        if (response) {
            LogResponseCode(response);
            eng::log("error buffer: %s", ForLog(response->getErrorBuffer()).c_str());
        }
        StopAndReportConnectFailed();
        CCrossPlatform::StopLoading();
        return;
    }
    if (!HasBody(response)) {
        eng::log("Response is null!");
        CCrossPlatform::StopLoading();
        return;
    }
    ApiGuestAnswer answer;
    bool readable = false;
    if (guest) {
        readable = ParseResponse(response->getResponseData(), answer);
    } else {
        ApiAnswer login;
        readable = ParseResponse(response->getResponseData(), login);
        // The normal answer has no bound user name, so the present one is put in and the
        // assignment below leaves m_bind_uname unchanged.
        answer = {login.code, login.accessToken, login.uid, login.guest, m_bind_uname};
    }
    if (!readable) {
        eng::log("Parse response failed!");
        CCrossPlatform::StopLoading();
        return;
    }
    m_access_token = answer.accessToken;
    m_uid = answer.uid;
    m_guest = answer.guest;
    m_bind_uname = answer.bindUname;
    if (answer.code == kApiSuccess) {
        CCrossPlatform::StopLoading();
        // On the API platform the access token takes the role that the hashcode has in the other
        // logins.
        SetHashcode(m_access_token, m_uid);
        // A guest login stops here: the scripts receive the token, guest and bound name and decide
        // what follows. No game-server request is made.
        if (guest) {
            CallLuaFun("G_SetGuestReturn", LUA_RET_NONE, m_access_token.c_str(), m_guest.c_str(),
                       m_bind_uname.c_str());
            return;
        }
        CallLua("LoginFrame_LoginSuccess");
        if (m_start_game_btn_click) {
            TamvoroApiLoginGameServer(m_uid.c_str(), m_access_token.c_str());
            CCrossPlatform::StartLoading();
        }
        return;
    }
    // API codes are looked up with a script function of their own, because they do not share the
    // numbering of the account server: 0 is success here.
    auto message = ErrorMessage("GetErrorString_HLSBZ", answer.code);
    if (message && !message->empty()) {
        if (m_action == kActionLogin)
            CCrossPlatform::OpenLoginMsgDlg(message->c_str());
        else
            CCrossPlatform::OpenRegistMsgDlg(message->c_str());
        eng::log("ERROR:%s", message->c_str());
    }
    CCrossPlatform::StopLoading();
}

void CHttpLoginAndRegist::TamvoroApiLoginGameServer(const char*, const char* accessTokenText) {
    // The first parameter is ignored; the script composes the URL from the access token and the
    // signing key. The token is copied because ApiLoginCompleted passes a pointer into
    // m_access_token.
    const std::string accessToken = Text(accessTokenText);
    auto server = CurrentServerName();
    if (!server) {
        eng::log("[qvr]pServerNameStr is null");
        return;
    }
    // RequestCommonLoginCompleted later passes this name to LoginGameServer, so it must be set
    // before the request is sent.
    m_server_name = *server;
    CCrossPlatform::StartLoading();
    if (!HasSigningKey("TamvoroApiLoginGameServer")) {
        LoginFailed(LocalisedText(kConnectFailed));
        CCrossPlatform::StopLoading();
        return;
    }
    auto url = LuaText(
        CallLuaFun("G_GetLoginURL", LUA_RET_STRING, accessToken.c_str(), SigningKey().c_str()));
    if (!url) {
        eng::log("[qvr]pURLStr is null");
        return;
    }
    Send(*url, kRegistTag, &CHttpLoginAndRegist::RequestCommonLoginCompleted);
}

void CHttpLoginAndRegist::RequestCommonLoginCompleted(eng::HttpClient*,
                                                      eng::HttpResponse* response) {
    if (!response) return;
    LogResponseCode(response);
    if (!response->isSucceed()) {
        eng::log("[qvr] response failed error buffer: %s",
                 ForLog(response->getErrorBuffer()).c_str());
        LoginFailed(LocalisedText(kConnectFailed));
        CCrossPlatform::StopLoading();
        return;
    }
    if (!HasBody(response)) {
        CCrossPlatform::StopLoading();
        eng::log("[qvr] Response is null!");
        LoginFailed(LocalisedText(kConnectFailed));
        return;
    }
    AccountAnswer answer;
    // Unlike ApiLoginCompleted, which only logs an unreadable answer, this also tells the scripts
    // that the login failed.
    if (!ParseResponse(response->getResponseData(), answer)) {
        CCrossPlatform::StopLoading();
        eng::log("[qvr] Parse response failed!");
        LoginFailed(LocalisedText(kConnectFailed));
        return;
    }
    m_hashcode = answer.hashcode;
    m_platform = answer.platform;
    m_uid = answer.uid;
    if (answer.code == kAccountSuccess) {
        // Hands the scripts the answer as a table, before they hear of the success, so that its
        // values are there when LoginFrame_LoginSuccess runs.
        CallLuaFunWithTable("G_Platform_LoginValue", LUA_RET_NONE,
                            ParseResponseTable(response->getResponseData()));
        eng::log("save login res success");
        CallLua("LoginFrame_LoginSuccess");
        SetHashcode(m_hashcode, m_uid);
        // Uses the platform, uid and hashcode stored above together with the server name recorded
        // when the login began.
        LoginGameServer(m_server_name.c_str());
        return;
    }
    // This code brings no message and no LoginFailed; the scripts are asked to repeat the
    // platform's login instead.
    if (answer.code == kPlatformReLogin) {
        CallLua("G_Platform_Re_Login");
        CCrossPlatform::StopLoading();
        return;
    }
    auto message = ErrorMessage("GetErrorString", answer.code);
    // An absent message becomes the connection text, a non-empty one is shown as it is, and for an
    // empty one nothing at all is reported.
    if (!message) {
        CCrossPlatform::StopLoading();
        LoginFailed(LocalisedText(kConnectFailed));
    } else if (!message->empty()) {
        CCrossPlatform::StopLoading();
        eng::log("ERROR:%s", message->c_str());
        LoginFailed(*message);
    }
}

// --- the game-server login and quick registration -------------------------------

void CHttpLoginAndRegist::LoginGameServer(const char* serverNameText) {
    // Copied because callers pass a pointer into m_server_name.
    const std::string serverName = Text(serverNameText);
    const std::string uid = m_uid;
    // Here the signed values follow the order of the URL. Platform "p", server "s1", uid "7" and
    // hashcode "h" give "ps17h", to which SignedUrl adds the signing key before hashing.
    std::string url = SignedUrl("LoginGameServer", m_game_login_url, logon_server_par_format,
                                {m_platform, serverName, uid, m_hashcode},
                                m_platform + serverName + uid + m_hashcode);
    if (url.empty()) {
        LoginGameFailed(LocalisedText(kGameServerFailed));
        CCrossPlatform::StopLoading();
        return;
    }
    eng::log("[qvr]get request:%s", ForLog(url).c_str());
    Send(url, kRegistTag, &CHttpLoginAndRegist::RequestLoginGameCompleted);
}

void CHttpLoginAndRegist::RequestLoginGameCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    if (!response) {
        LoginFailed(LocalisedText(kGameServerFailed));
        CCrossPlatform::StopLoading();
        return;
    }
    // A failed request and an empty body are treated alike; neither writes a log line, and the
    // game-server text is shown.
    if (!response->isSucceed() || !HasBody(response)) {
        LoginGameFailed(LocalisedText(kGameServerFailed));
        CCrossPlatform::StopLoading();
        return;
    }
    int returnCode = 0;
    if (!ParseReturnCode(response->getResponseData(), returnCode)) {
        // Set explicitly, so that an unreadable answer cannot pass for success and its error text
        // is looked up like that of any refusal.
        returnCode = kGameLoginUnreadable;
        // The body may carry a hashcode or a token: only its size is shown.
        eng::log("[mobrel] parse json failed: (%zu bytes)", response->getResponseData().size());
    }
    eng::log("[qvr]returncode is %d", returnCode);
    if (returnCode == kAccountSuccess) {
        // The indicator is not stopped here on success; the script function called now decides
        // what the player sees.
        CallLua("LoginFrame_OpenLoginSuc_Brodcast_Dlg");
        return;
    }
    CCrossPlatform::StopLoading();
    // The same three cases as in RequestCommonLoginCompleted, but a message goes to the broadcast
    // dialog function, not to LoginFailed.
    auto message = ErrorMessage("GetErrorString", returnCode);
    if (!message) {
        LoginGameFailed(LocalisedText(kGameServerFailed));
    } else if (!message->empty()) {
        CallLua("msg_brodcast_login_failed_dialg", *message);
        eng::log("[qvr]Login in game faild, the reason is %s", message->c_str());
    }
}

void CHttpLoginAndRegist::GetAvailableUserName() {
    // Cleared first, so that a failed request does not leave the name of an earlier one behind.
    m_avail_uname.clear();
    std::string time = std::to_string(NowSeconds());
    // Built anew on each call, unlike the login addresses set in initAddress, so a changed
    // configuration takes effect here without calling that again.
    m_quickreg_url = TextOr(Config("loginsvraddres"), "") + logon_get_default_name;
    // The time is the only value sent, so the signature covers just the time and the signing key.
    std::string url =
        SignedUrl("GetAvailableUserName", m_quickreg_url, logon_get_default_name, {time}, time);
    if (url.empty()) {
        // A refusal still opens the registration dialog, only without a suggested name, exactly as
        // a failed request does.
        CCrossPlatform::OpenRegistDialog(nullptr, nullptr);
        return;
    }
    Send(url, kRegistTag, &CHttpLoginAndRegist::RequestAvaiableUserNameCompleted);
    eng::log("[qvr]httpGet:%s", ForLog(url).c_str());
}

void CHttpLoginAndRegist::RequestAvaiableUserNameCompleted(eng::HttpClient*,
                                                           eng::HttpResponse* response) {
    std::vector<std::string> uname;
    // The checks must stay in this order: the null test guards the rest, and uname[0] is read only
    // after the parser has reported success.
    if (response && response->isSucceed() && HasBody(response) &&
        ParseResponse(response->getResponseData(), {"uname"}, uname)) {
        m_avail_uname = uname[0];
        CCrossPlatform::OpenRegistDialog(m_avail_uname.c_str(), nullptr);
        return;
    }
    CCrossPlatform::OpenRegistDialog(nullptr, nullptr);
}

// --- channel logins ------------------------------------------------------------------

void CHttpLoginAndRegist::Record(const std::string& uid, const std::string& user,
                                 const std::string& server) {
    // Sets m_user to the uid and logs it; the line for m_user below then replaces it with the user
    // name. The password member gets a fixed word, so the session or token passed to a channel
    // login is not kept there.
    SetUserAndPwd(uid, "default");
    m_uid = uid;
    m_user = user;
    m_server_name = server;
}

// A refused channel login (empty URL) ends as a failed connection would.
void CHttpLoginAndRegist::SendChannelLogin(const std::string& url) {
    if (url.empty()) {
        LoginFailed(LocalisedText(kConnectFailed));
        return;
    }
    httpGet(url);
}

// A channel login whose URL the script composes: "G_GetLoginURL"(uid,
// secret, signing key), sent with the given sender.
void CHttpLoginAndRegist::SendLuaComposedLogin(
    const char* operation, const std::string& uid, const std::string& secret,
    void (CHttpLoginAndRegist::*sender)(const std::string&)) {
    // Checked before the script runs, because the key is one of the values it composes the URL
    // from. The sender decides who reads the answer: httpGet chooses by channel, httpGetEx always
    // takes the common completion.
    if (!HasSigningKey(operation)) {
        LoginFailed(LocalisedText(kConnectFailed));
        return;
    }
    auto url = LuaText(CallLuaFun("G_GetLoginURL", LUA_RET_STRING, uid.c_str(), secret.c_str(),
                                  SigningKey().c_str()));
    if (!url) {
        eng::log("[qvr]pURLStr is null");
        return;
    }
    (this->*sender)(*url);
}

void CHttpLoginAndRegist::Login91(const char* a1, const char* a2, const char* a3, const char* a4) {
    // The arguments are uid, user name, session and server name, in that order.
    const std::string uid = Text(a1), session = Text(a3);
    Record(uid, Text(a2), Text(a4));
    SendLuaComposedLogin("Login91", uid, session, &CHttpLoginAndRegist::httpGet);
}

void CHttpLoginAndRegist::LoginPP(const char*, const char* a2, const char* a3, const char* a4) {
    // The first argument is ignored and the second serves as both uid and user name. Record is not
    // used, so m_pwd keeps its former value.
    const std::string uid = Text(a2), token = Text(a3);
    m_uid = uid;
    m_user = uid;
    m_server_name = Text(a4);
    SendLuaComposedLogin("LoginPP", uid, token, &CHttpLoginAndRegist::httpGet);
}

void CHttpLoginAndRegist::Loginjy(const char* a1, const char* a2, const char* a3, const char* a4) {
    const std::string uid = Text(a1), session = Text(a3);
    Record(uid, Text(a2), Text(a4));
    eng::log("[qvr]call Loginjy");
    std::string hashcode = HashCodeOf(m_uid);
    // The signature covers uid and session; the hashcode is sent but takes no part in it. Record
    // has set m_uid before the scripts are asked for the hashcode under it.
    SendChannelLogin(SignedUrl("Loginjy", m_jy_login_url, logon_jy_par_format,
                               {hashcode, uid, session}, uid + session));
}

void CHttpLoginAndRegist::LoginYD(const char* a1, const char* a2, const char* a3, const char* a4) {
    const std::string uid = Text(a1), token = Text(a3);
    std::string ydappid = TextOr(Config("ydappid"), "0");
    Record(uid, Text(a2), Text(a4));
    eng::log("[qvr]call LoginYD");
    std::string hashcode = HashCodeOf(m_uid);
    SendChannelLogin(SignedUrl("LoginYD", m_yd_login_url, logon_yd_par_format,
                               {hashcode, ydappid, uid, token}, ydappid + uid + token));
}

void CHttpLoginAndRegist::LoginTBT(const char* a1, const char* a2, const char* a3, const char* a4) {
    const std::string uid = Text(a1), token = Text(a3);
    // Taken once, because the URL and the signature must carry the same second.
    std::string time = std::to_string(NowSeconds());
    Record(uid, Text(a2), Text(a4));
    std::string hashcode = HashCodeOf(m_uid);
    SendChannelLogin(SignedUrl("LoginTBT", m_tbt_login_url, logon_tbt_par_format,
                               {hashcode, uid, token, time}, uid + time));
}

void CHttpLoginAndRegist::LoginCommon(const char* a1, const char* a2, const char* a3,
                                      const char* a4) {
    const std::string uid = Text(a1), user = Text(a2), token = Text(a3);
    // The fourth argument is first stored as the user; m_user changes to the second argument only
    // once a server name is known. The server comes from the scripts, not from the arguments.
    SetUserAndPwd(Text(a4), "default");
    auto server = CurrentServerName();
    if (!server) {
        eng::log("[qvr]pServerNameStr is null");
        return;
    }
    m_uid = uid;
    m_user = user;
    m_server_name = *server;
    SendLuaComposedLogin("LoginCommon", uid, token, &CHttpLoginAndRegist::httpGetEx);
}

void CHttpLoginAndRegist::LoginCommonEx(const std::vector<std::string>& values) {
    // Indexes 0, 1 and 3 are read below, so a shorter list has to be turned away before the first
    // access.
    if (values.size() < 4) {
        eng::log("[qvr] LoginCommonEx argAccount is less then 4");
        return;
    }
    SetUserAndPwd(values[3], "default");
    auto server = CurrentServerName();
    if (!server) {
        eng::log("[qvr]pServerNameStr is null");
        return;
    }
    m_uid = values[0];
    m_user = values[1];
    m_server_name = *server;
    // The whole list goes to the script, so further values beyond the fourth reach it too. No
    // signing key is handed over here, hence there is no check for one.
    auto url = LuaText(CallLuaFun("G_GetLoginURL_EX", LUA_RET_STRING, values));
    if (!url) {
        eng::log("[qvr]pURLStr is null");
        return;
    }
    httpGetEx(*url);
}

void CHttpLoginAndRegist::ChannelLoginCompleted(eng::HttpResponse* response,
                                                const ChannelRules& rules) {
    // One body for five channels, with the differences taken from rules. This helper turns a null
    // text into the localised connection text, which is how most rules leave their texts unset.
    auto fail = [](const char* text) { LoginFailed(text ? text : LocalisedText(kConnectFailed)); };
    if (!response) return;
    LogResponseCode(response);
    if (!response->isSucceed()) {
        eng::log("[qvr] response failed error buffer: %s",
                 ForLog(response->getErrorBuffer()).c_str());
        if (rules.logsNoConnection) eng::log("无法连接账号服务器");
        fail(rules.failedText);
        return;
    }
    if (!HasBody(response)) {
        if (rules.empty.log) eng::log("%s", rules.empty.log);
        fail(rules.empty.text);
        return;
    }
    AccountAnswer answer;
    bool readable = false;
    if (rules.readsUid) {
        readable = ParseResponse(response->getResponseData(), answer);
    } else {
        ShortAccountAnswer shortAnswer;
        readable = ParseResponse(response->getResponseData(), shortAnswer);
        // The short answer has no uid, so the one recorded at the start is put in and the
        // assignment to m_uid below changes nothing.
        answer = {shortAnswer.hashcode, shortAnswer.code, shortAnswer.platform, m_uid};
    }
    if (!readable) {
        if (rules.unreadable.log) eng::log("%s", rules.unreadable.log);
        fail(rules.unreadable.text);
        return;
    }
    m_hashcode = answer.hashcode;
    m_platform = answer.platform;
    m_uid = answer.uid;
    if (answer.code == kAccountSuccess) {
        eng::log("[qvr]%s login success", rules.name);
        CallLua("LoginFrame_LoginSuccess");
        SetHashcode(m_hashcode, m_uid);
        // Relies on the login method having recorded the server name before sending.
        LoginGameServer(m_server_name.c_str());
        return;
    }
    // For channels without the flag this code is an ordinary error and goes on to the message
    // lookup.
    if (answer.code == kPlatformReLogin && rules.hands100104To91Sdk) {
        CCrossPlatform::AccountLogin91Nd();
        return;
    }
    // No message uses the channel's own text for that case, a non-empty message is shown, and an
    // empty one ends without a report.
    auto message = ErrorMessage("GetErrorString", answer.code);
    if (!message) {
        fail(rules.absentText);
    } else if (!message->empty()) {
        if (rules.logsErrorMessage) eng::log("ERROR:%s", message->c_str());
        fail(message->c_str());
    }
}

void CHttpLoginAndRegist::Request91LoginCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    ChannelLoginCompleted(response, k91Rules);
}

void CHttpLoginAndRegist::RequestPPLoginCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    ChannelLoginCompleted(response, kPPRules);
}

void CHttpLoginAndRegist::RequestjyLoginCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    ChannelLoginCompleted(response, kJYRules);
}

void CHttpLoginAndRegist::RequestYDLoginCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    ChannelLoginCompleted(response, kYDRules);
}

void CHttpLoginAndRegist::RequestTBTLoginCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    ChannelLoginCompleted(response, kTBTRules);
}

// --- 360 ----------------------------------------------------------------------------

void CHttpLoginAndRegist::Send360(const char* operation, const char* form, const std::string& value,
                                  const char* tag, Completion completion, const char* failureKey) {
    std::string address = TextOr(Config("loginsvraddres"), "");
    std::string appkey = TextOr(Config("appkey"), "");
    // The address and the filled form are joined here, and only the length is checked, as these
    // requests are not signed.
    std::string url = BuiltUrl(operation, address + FillQueryForm(form, {appkey, value}));
    if (url.empty()) {
        LoginFailed(LocalisedText(failureKey));
        return;
    }
    Send(url, tag, completion);
    // The value is passed as an extra secret so the line stays masked even where it is not held in
    // a member.
    eng::log("[qvr]httpGet:%s", ForLog(url, {value}).c_str());
}

void CHttpLoginAndRegist::Get360AccessToken(const char* codeText) {
    const std::string code = Text(codeText);
    // The old token goes first, so a failed exchange cannot leave the token of an earlier login in
    // use.
    m_360_access_token.clear();
    m_360_auth_code = code;
    // With the clock at 1000 the code may be reused up to and including second 1030.
    m_360AuthorSessionLifeOvertime = ClampSeconds(int64_t(NowSeconds()) + kAuthCodeLifeSeconds);
    eng::log("[qvr] m_360AuthorSessionLifeOvertime:%ld",
             static_cast<long>(m_360AuthorSessionLifeOvertime));
    Send360("Get360AccessToken", k360TokenForm, code, "GET 360Access Token",
            &CHttpLoginAndRegist::Request360AccessTokenCompleted, "Login360Failed");
}

void CHttpLoginAndRegist::Get360AccessToken() {
    // Repeats the exchange with the stored code while that is still fresh, and otherwise does
    // nothing. The call below also starts the 30 seconds anew.
    if (!Logined360()) return;
    const std::string code = m_360_auth_code;
    Get360AccessToken(code.c_str());
}

bool CHttpLoginAndRegist::Logined360() {
    // Says that a code is present and not too old, whether or not a token was ever obtained for
    // it. The limit itself still counts as valid.
    return !m_360_auth_code.empty() && NowSeconds() <= m_360AuthorSessionLifeOvertime;
}

void CHttpLoginAndRegist::Update360Token(const std::string& token, const std::string& expiresIn) {
    m_360_access_token = token;
    // The answer gives a lifetime as text, which becomes a point in time: "3600" received at
    // second 1000 is stored as 4600.
    m_360_token_overtime = ClampSeconds(int64_t(NowSeconds()) + DecimalValue(expiresIn));
    eng::log("[qvr] life over time:%ld", static_cast<long>(m_360_token_overtime));
}

bool CHttpLoginAndRegist::Read360TokenAnswer(eng::HttpResponse* response, const char* failureText) {
    std::vector<std::string> values;
    // The values come back in the order of the names listed here, and the indexes used below
    // depend on it: code, token, lifetime.
    bool readable = response->isSucceed() && HasBody(response) &&
                    ParseResponse(response->getResponseData(),
                                  {"errorcode", "access_token", "expires_in"}, values);
    // A readable answer replaces the token and its expiry whatever its code.
    if (readable) Update360Token(values[1], values[2]);
    if (readable && DecimalValue(values[0]) == kAccountSuccess) return true;
    // Reached by a failed request, an empty or unreadable body, and any code other than success;
    // the caller supplies the key of the text.
    LoginFailed(LocalisedText(failureText));
    return false;
}

void CHttpLoginAndRegist::Request360AccessTokenCompleted(eng::HttpClient*,
                                                         eng::HttpResponse* response) {
    // Second step of the 360 login: once the token is stored, the user's details are asked for
    // with it.
    if (!response || !Read360TokenAnswer(response, "Login360Failed")) return;
    const std::string token = m_360_access_token;
    Get360UserInfo(token.c_str());
}

void CHttpLoginAndRegist::Get360UserInfo(const char* accessToken) {
    Send360("Get360UserInfo", k360UserForm, Text(accessToken), "GET 360 Userinfo",
            &CHttpLoginAndRegist::Request360UserInfoComplete, "GetUserinfoFailed");
}

void CHttpLoginAndRegist::Request360UserInfoComplete(eng::HttpClient*,
                                                     eng::HttpResponse* response) {
    if (!response) return;
    std::vector<std::string> values;
    if (!response->isSucceed() || !HasBody(response) ||
        !ParseResponse(response->getResponseData(), {"id", "name"}, values)) {
        LoginFailed(LocalisedText("GetUserinfoFailed"));
        return;
    }
    m_uid = values[0];
    m_user = values[1];
    // Outside the login window the player is not logged in directly: the scripts are given the new
    // name with an empty password and then log out.
    if (!LuaPredicate("G_Get_Is_In_Login_Win")) {
        CallLuaFun("LoginFrame_SetLastNamePwd", LUA_RET_NONE, m_user.c_str(), "");
        CallLua("G_log_out");
        return;
    }
    CallLua("Login_2_Set_User_Name", m_user);
    if (m_start_game_btn_click) {
        // LoginCommon rewrites these members, so it gets pointers into copies. The user name is
        // passed twice, as the user and as the text it stores at first.
        const std::string uid = m_uid, user = m_user, token = m_360_access_token;
        LoginCommon(uid.c_str(), user.c_str(), token.c_str(), user.c_str());
    }
}

bool CHttpLoginAndRegist::Is360TokenOverdue() {
    // For an expiry at 4600 the token is good at second 4499, since 4599 is below it, and overdue
    // from 4500 on.
    if (int64_t(NowSeconds()) + kTokenRefreshMarginSeconds < m_360_token_overtime) return false;
    eng::log("[qvr]360 token has overduw");
    return true;
}

std::string CHttpLoginAndRegist::Get360AccessTokenByLua(const char* callbackName) {
    // Either returns the token at once or starts a refresh and returns an empty text. In the
    // second case the script must wait for its callback and then ask again, as the callback
    // receives no arguments.
    if (!Is360TokenOverdue()) return m_360_access_token;
    Change360AToken();
    m_360_refresh_callback = Text(callbackName);
    return "";
}

void CHttpLoginAndRegist::Change360AToken() {
    // The token being replaced is itself the value sent with the refresh request.
    Send360("Change360AToken", k360RefreshForm, m_360_access_token, "Change 360 accesstoken",
            &CHttpLoginAndRegist::RequestChange360Token, "ChangeTokenFailed");
}

void CHttpLoginAndRegist::RequestChange360Token(eng::HttpClient*, eng::HttpResponse* response) {
    if (!response || !Read360TokenAnswer(response, "ChangeTokenFailed")) return;
    // Runs after the new token and expiry are stored, so the script can fetch them from within the
    // callback. A failed refresh does not call it; the scripts get LoginFailed instead.
    if (!m_360_refresh_callback.empty()) CallLuaFun(m_360_refresh_callback, LUA_RET_NONE);
}

// --- report requests ---------------------------------------------------------------

void CHttpLoginAndRegist::TamvoroGuestBind() {
    // The script function receives no signing key, so none is required here. Without a URL nothing
    // is sent and nothing is logged.
    auto url = LuaText(CallLuaFun("G_getTamvoroGuestBind", LUA_RET_STRING));
    if (!url) return;
    Send(*url, "tamvoro guestbind", &CHttpLoginAndRegist::TamvoroGuestBindCompleted);
    eng::log("[qvr]TamvoroGuestBind:%s", ForLog(*url).c_str());
}

void CHttpLoginAndRegist::RequestJFQinfo() {
    SendKeyedReport("RequestJFQinfo", "G_getIosParameterAndSend", "ios jifenqiang",
                    &CHttpLoginAndRegist::RequestJFQinfoCompleted, "[qvr]httpGetjifenqiang:");
}

void CHttpLoginAndRegist::TamvoroCanalSave() {
    SendKeyedReport("TamvoroCanalSave", "G_getTamvoroCanalAndSend", "tamvoro canal",
                    &CHttpLoginAndRegist::TamvoroCanalSaveCompleted, "[qvr]TamvoroCanalSave:");
}

void CHttpLoginAndRegist::SendKeyedReport(const char* operation, const char* urlFunction,
                                          const char* tag, Completion completion,
                                          const char* logPrefix) {
    // A missing key is logged and a missing URL is passed over in silence. Neither is shown to the
    // player, as no login depends on these reports.
    if (!HasSigningKey(operation)) return;
    auto url = LuaText(CallLuaFun(urlFunction, LUA_RET_STRING, SigningKey().c_str()));
    if (!url) return;
    Send(*url, tag, completion);
    eng::log("%s%s", logPrefix, ForLog(*url).c_str());
}

// The report requests' answers are not read.
void CHttpLoginAndRegist::TamvoroGuestBindCompleted(eng::HttpClient*, eng::HttpResponse*) {}
void CHttpLoginAndRegist::RequestJFQinfoCompleted(eng::HttpClient*, eng::HttpResponse*) {}
void CHttpLoginAndRegist::TamvoroCanalSaveCompleted(eng::HttpClient*, eng::HttpResponse*) {}
