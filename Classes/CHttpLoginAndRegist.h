#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace eng {
class HttpClient;
class HttpResponse;
} // namespace eng

struct ChannelRules;

// Registration, logins and the game-server login against the account server:
// signed GET requests through the engine's HTTP client, JSON answers, and
// every outcome reported to the scripts' global functions and the platform
// facade. One instance at a time (GetLARObj); main thread only. It is the
// target of its requests' completions, which keep it alive while in flight.
//
// Every request that this object signs or builds itself is refused before
// anything is sent, with one "[qvr]request refused: ..." log line naming the
// operation and the operation's failure path to the scripts, when the
// signing key is missing or the signing input or the URL is longer than 511
// characters. Log lines never show the password or its digest, the signing
// key, a signing input, a token or the hashcode: URLs are logged with those
// values left out (AccountQuery.h).
class CHttpLoginAndRegist : public eng::Layer {
public:
    // Any int is a valid value (scripts pass numbers): all but 0 and 2 act as a login.
    enum ActionType : int { kActionRegist = 0, kActionLogin = 1, kActionGuest = 2 };

    static CHttpLoginAndRegist* GetLARObj();
    static void ReleaseLARObj();

    void initAddress();

    // Registration and logins against the account server.
    void Regist(const char* user, const char* password);
    void RegistBaiDu(const char* user, const char* passwordDigest);
    void Login(const char* user, const char* password, bool startGame);
    void LoginMD5(const char* user, const char* passwordDigest, bool startGame);
    void LoginGuestMD5(const char* user, const char* passwordDigest, bool startGame);
    // Login with the account at position in the device's saved list
    // (SavedAccounts.h): its password is read and digested here, so it never
    // reaches the scripts, and the plain copy is wiped. False, after one log
    // line (without the password) and with nothing sent, for a position past
    // the list or a saved password that cannot be read; true once the login
    // has started, whose outcome the scripts hear as for Login.
    bool LoginSavedAccount(int64_t position, bool startGame);
    void ProAction(ActionType action, const char* user, const char* password,
                   bool passwordIsDigest);
    void GetAvailableUserName();
    void LoginGameServer(const char* serverName);
    void TamvoroApiLoginGameServer(const char* uid, const char* accessToken);

    void SetUserAndPwd(const std::string& user, const std::string& password);
    void ResetUserAndPwd();
    void SetStartGameBtnClick(bool click) { m_start_game_btn_click = click; }
    bool GetStartGameBtnClick() const { return m_start_game_btn_click; }
    std::string GetHashCode() const { return m_hashcode; }
    std::string GetUID() const { return m_uid; }
    std::string GetGuest() const { return m_guest; }
    std::string GetBind() const { return m_bind_uname; }
    std::string GetUserName() const { return m_user; }
    std::string GetPassword() const { return m_pwd; }
    std::string GetPlatform() const { return m_platform; }
    std::string GetStringMD5(const std::string& text) const;

    // Channel logins, the 360 authorization-code flow, report requests.
    void Login91(const char* a1, const char* a2, const char* a3, const char* a4);
    void LoginPP(const char* a1, const char* a2, const char* a3, const char* a4);
    void Loginjy(const char* a1, const char* a2, const char* a3, const char* a4);
    void LoginYD(const char* a1, const char* a2, const char* a3, const char* a4);
    void LoginTBT(const char* a1, const char* a2, const char* a3, const char* a4);
    void LoginCommon(const char* a1, const char* a2, const char* a3, const char* a4);
    void LoginCommonEx(const std::vector<std::string>& values);
    void Get360AccessToken(const char* code);
    void Get360AccessToken();
    void Get360UserInfo(const char* accessToken);
    void Change360AToken();
    std::string Get360AccessTokenByLua(const char* callbackName);
    bool Is360TokenOverdue();
    bool Logined360();
    void TamvoroGuestBind();
    void RequestJFQinfo();
    void TamvoroCanalSave();

    // Senders.
    void httpGet(const std::string& url);
    void httpGetApi(const std::string& url);
    void httpGetApiGuest(const std::string& url);
    void httpGetEx(const std::string& url);

    // Completion handlers (called by the HTTP client; a null response is "no response").
    void RequestLoginRegCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void RequestLoginRegApiCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void RequestLoginRegApiGuestCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void RequestCommonLoginCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void RequestLoginGameCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void RequestAvaiableUserNameCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void Request91LoginCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void RequestPPLoginCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void RequestjyLoginCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void RequestYDLoginCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void RequestTBTLoginCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void Request360AccessTokenCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void Request360UserInfoComplete(eng::HttpClient* client, eng::HttpResponse* response);
    void RequestChange360Token(eng::HttpClient* client, eng::HttpResponse* response);
    void TamvoroGuestBindCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void RequestJFQinfoCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void TamvoroCanalSaveCompleted(eng::HttpClient* client, eng::HttpResponse* response);

private:
    CHttpLoginAndRegist() = default;

    using Completion = void (CHttpLoginAndRegist::*)(eng::HttpClient*, eng::HttpResponse*);
    void Send(const std::string& url, const char* tag, Completion completion);
    // The text with every secret this object knows left out, for a log line.
    std::string ForLog(const std::string& text, const std::vector<std::string>& extra = {}) const;
    // The URL of a natively signed request, or "" after the refusal was logged.
    std::string SignedUrl(const char* operation, const std::string& field, const char* form,
                          std::vector<std::string> values, const std::string& signingValues) const;
    // url, or "" after the refusal was logged when it is over the limit.
    std::string BuiltUrl(const char* operation, const std::string& url) const;
    bool HasSigningKey(const char* operation) const;
    void ApiLoginCompleted(eng::HttpResponse* response, bool guest);
    void ChannelLoginCompleted(eng::HttpResponse* response, const ChannelRules& rules);
    // A channel login's identity: user id, user name ("default" password) and server.
    void Record(const std::string& uid, const std::string& user, const std::string& server);
    void SendChannelLogin(const std::string& url);
    void SendLuaComposedLogin(const char* operation, const std::string& uid,
                              const std::string& secret,
                              void (CHttpLoginAndRegist::*sender)(const std::string&));
    // A 360 request: the account address, form filled with appkey and value.
    void Send360(const char* operation, const char* form, const std::string& value, const char* tag,
                 Completion completion, const char* failureKey);
    void Update360Token(const std::string& token, const std::string& expiresIn);
    // A report request whose URL the Lua function composes from the signing key.
    void SendKeyedReport(const char* operation, const char* urlFunction, const char* tag,
                         Completion completion, const char* logPrefix);
    // Reads a 360 token answer; true for code 1, else the failure is reported
    // with the localised text of failureText.
    bool Read360TokenAnswer(eng::HttpResponse* response, const char* failureText);

    std::string m_hashcode;
    std::string m_uid;
    std::string m_guest;
    std::string m_bind_uname;
    std::string m_user;
    std::string m_pwd;
    std::string m_platform;
    std::string m_server_name;
    std::string m_avail_uname;
    std::string m_access_token;
    std::string m_360_access_token;
    bool m_start_game_btn_click = false;
    std::string m_360_refresh_callback;
    std::string m_360_auth_code;
    int32_t m_360_token_overtime = 0;
    int32_t m_360AuthorSessionLifeOvertime = 0;
    std::string m_login_url;
    std::string m_yd_login_url;
    std::string m_jy_login_url;
    std::string m_tbt_login_url;
    std::string m_game_login_url;
    std::string m_quickreg_url;
    ActionType m_action = kActionRegist;
};
