#include <string>
#include <vector>

#include "Classes/CHttpLoginAndRegist.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpResponse.h"

namespace {

using C = CHttpLoginAndRegist;

// Scripts that create the object with new get the one instance, as from
// GetLARObj: a second instance would answer requests the first one sent.
C* NewFromScript() { return C::GetLARObj(); }

constexpr auto kGetTokenWithCode = static_cast<void (C::*)(const char*)>(&C::Get360AccessToken);
constexpr auto kGetTokenAgain = static_cast<void (C::*)()>(&C::Get360AccessToken);

} // namespace

const eng::BindingClass& CHttpLoginAndRegistBinding() {
    static const eng::BindingClass binding =
        mobrelClass<C>("CHttpLoginAndRegist")
            .base("eng.Layer")
            .doc("The account client: registration, logins, channel logins and the game-server "
                 "login over signed HTTP requests; outcomes arrive as calls of the script "
                 "contract's LoginFrame_* and UDK_* functions.")
            .function<&C::GetLARObj>("GetLARObj", "the one instance, created on first use")
            .function<&C::ReleaseLARObj>(
                "ReleaseLARObj", "drop the instance (requests in flight keep it until answered)")
            .function<&NewFromScript>("new", "the one instance, as GetLARObj")
            .function<&C::initAddress>(
                "initAddress", "compose the request addresses from G_GetConfig; call before logins")
            .function<&C::Regist>("Regist", "register user with the MD5 of password")
            .function<&C::RegistBaiDu>("RegistBaiDu",
                                       "register user with a password digest sent as given")
            .function<&C::Login>("Login",
                                 "log user in with the MD5 of password; startGame: then log in "
                                 "to the current game server")
            .function<&C::LoginMD5>("LoginMD5", "Login with a password digest sent as given")
            .function<&C::LoginGuestMD5>("LoginGuestMD5",
                                         "guest login with a password digest sent as given")
            .function<&C::LoginSavedAccount>(
                "LoginSavedAccount",
                "Login with the account at position (from 0) in the device's saved list, its "
                "password read natively; false, with nothing sent, when the position holds no "
                "account or its password cannot be read")
            .function<&C::GetAvailableUserName>(
                "GetAvailableUserName",
                "ask for a free user name; the registration dialog opens with it")
            .function<&C::LoginGameServer>("LoginGameServer",
                                           "signed login to the named game server")
            .function<&C::TamvoroApiLoginGameServer>(
                "TamvoroApiLoginGameServer",
                "game-server login of the publisher's API with uid and access token")
            .function<&C::SetUserAndPwd>("SetUserAndPwd", "set the user name and password kept")
            .function<&C::ResetUserAndPwd>("ResetUserAndPwd", "forget user name and password")
            .function<&C::SetStartGameBtnClick>(
                "SetStartGameBtnClick", "whether a successful login goes on to the game server")
            .function<&C::GetStartGameBtnClick>(
                "GetStartGameBtnClick", "whether a successful login goes on to the game server")
            .function<&C::GetHashCode>("GetHashCode", "the account hashcode of the last answer")
            .function<&C::GetUID>("GetUID", "the user id")
            .function<&C::GetGuest>("GetGuest", "the guest value of the last API answer")
            .function<&C::GetBind>("GetBind", "the bound user name of the last API guest answer")
            .function<&C::GetUserName>("GetUserName", "the user name")
            .function<&C::GetPassword>(
                "GetPassword", "the password digest last sent; empty when passwords are not saved")
            .function<&C::GetPlatform>("GetPlatform", "the platform of the last answer")
            .function<&C::GetStringMD5>("GetStringMD5",
                                        "the MD5 of text as 32 lower-case hex digits")
            .function<&C::Login91>("Login91", "91 login: user id, user name, session id, server")
            .function<&C::LoginPP>("LoginPP", "PP login: (unused), user id, token, server")
            .function<&C::Loginjy>("Loginjy", "JY login: user id, user name, session id, server")
            .function<&C::LoginYD>("LoginYD", "YD login: user id, user name, user token, server")
            .function<&C::LoginTBT>("LoginTBT", "TBT login: user id, user name, token, server")
            .function<&C::LoginCommon>(
                "LoginCommon",
                "channel login through G_GetLoginURL: user id, user name, token, account name")
            .function<&C::LoginCommonEx>(
                "LoginCommonEx",
                "channel login through G_GetLoginURL_EX with at least four texts (an array)")
            .function<kGetTokenAgain, kGetTokenWithCode>(
                "Get360AccessToken",
                "ask for the 360 token with an authorization code (none: the stored live one)")
            .function<&C::Get360UserInfo>("Get360UserInfo",
                                          "ask for the 360 user of an access token")
            .function<&C::Change360AToken>("Change360AToken", "refresh the 360 access token")
            .function<&C::Get360AccessTokenByLua>(
                "Get360AccessTokenByLua",
                "the 360 token; when it is overdue: \"\", a refresh, then the named function")
            .function<&C::Is360TokenOverdue>("Is360TokenOverdue",
                                             "true from 100 seconds before the token's expiry")
            .function<&C::Logined360>("Logined360",
                                      "true while the 360 authorization code lives (30 s)")
            .function<&C::Request360AccessTokenCompleted>(
                "Request360AccessTokenCompleted",
                "the completion of the 360 token request (nil, nil: nothing happens)")
            .function<&C::Request360UserInfoComplete>(
                "Request360UserInfoComplete",
                "the completion of the 360 user request (nil, nil: nothing happens)")
            .function<&C::RequestChange360Token>(
                "RequestChange360Token",
                "the completion of the 360 refresh (nil, nil: nothing happens)")
            .function<&C::TamvoroGuestBind>(
                "TamvoroGuestBind", "send the guest bind report G_getTamvoroGuestBind composes")
            .function<&C::RequestJFQinfo>("RequestJFQinfo",
                                          "send the report G_getIosParameterAndSend composes")
            .function<&C::TamvoroCanalSave>("TamvoroCanalSave",
                                            "send the report G_getTamvoroCanalAndSend composes")
            .build();
    return binding;
}
