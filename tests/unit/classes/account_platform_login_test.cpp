// The channel logins and the 360 authorization-code flow against a real
// HTTP server: what each channel records and sends, each channel
// completion's calls per answer, the 360 chain and its times on the wall
// clock, and the requests refused before sending.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/WallClock.h"
#include "tests/support/EngineLogLines.h"
#include "tests/unit/classes/AccountTesting.h"

namespace {

using mobrel_test::Exchange;
using mobrel_test::kAccountNow;
using mobrel_test::kSigningKey;
using mobrel_test::OpenSslMd5;
using Trace = std::vector<std::string>;

const std::string kTime = std::to_string(kAccountNow);
const char kAskConnect[] = "GetString(ConnectLoginServerFailed)";
// Unlike the constant of the same name in account_login_test.cpp this one names LoginFailed, the
// function the channel completions and the common login report through.
const char kConnectFailed[] = "LoginFrame_LoginFailed_WithErrorStr(T:ConnectLoginServerFailed)";

// Prepares the account for a channel: SetUp provides the script URL, the message texts and a
// willing game server, and UsePlatform switches the account to the channel under test.
class PlatformLoginTest : public mobrel_test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Code 4 has a text, code 8 an empty one, and codes such as 9 none. The channels whose URL
        // comes from Lua are sent to /channel, so they cannot be mistaken for those that build
        // their request against /account.
        Lua("messages = {[4] = 'expired', [8] = ''}; login_url = '" + server.url("/channel") + "'");
        // A successful channel login continues to the game server by itself. This answer stays in
        // force for the whole test and lets such a login end in the success dialog.
        Reply("/game", 200, R"({"errorcode":1})");
    }

    void UsePlatform(const std::string& platform) {
        Lua("platform = '" + platform + "'");
        // Setting the global alone is not enough: initAddress has to ask the predicates and read
        // the addresses again. Running it in a Drive of its own keeps those calls out of the
        // exchange a test looks at next.
        Drive([&] { account->initAddress(); });
    }
};

// Each channel: its platform, its login, where its request goes, and the
// texts its failures report (null: the connection text).
struct Channel {
    // More than a label: the big test below compares it with "PP", "TBT" and "91" to pick their
    // exceptions, so renaming a row changes what is expected of it.
    const char* name;
    // The value for the Lua global. YD and YDAPP use the same LoginYD and differ in this field
    // alone.
    const char* platform;
    std::function<void(CHttpLoginAndRegist*)> login;
    // Must match where the channel sends its request, /channel for the URLs composed in Lua and
    // /account for the natively signed ones; otherwise the answers set for a row would never reach
    // it.
    const char* path;
    // The text for an answer with status 500.
    const char* failed;
    // The text for status 200 with an empty body.
    const char* empty;
    // The text for a body that is not JSON.
    const char* unreadable;
    // The text for an error code that has no message of its own.
    const char* absent;
    // Null, as for JY, means that the channel must not log such a line.
    const char* emptyLog;
    const char* unreadableLog;
    // Whether a coded failure also writes an ERROR: line with its message; all rows but JY do.
    bool logsErrorLine;
};

// Null stands for the general connection text, which costs two calls because it is fetched through
// GetString first. A channel's own text is passed on directly, so its failure is a single call.
Trace Failure(const char* text) {
    if (!text) return {kAskConnect, kConnectFailed};
    return {std::string("LoginFrame_LoginFailed_WithErrorStr(") + text + ")"};
}

const Channel kChannels[] = {
    {"91", "91", [](CHttpLoginAndRegist* a) { a->Login91("cu", "cn", "sess", "S9"); }, "/channel",
     nullptr, nullptr, nullptr, nullptr, "[qvr] Response is null!\n",
     "[qvr] Parse response failed!\n", true},
    {"PP", "pp", [](CHttpLoginAndRegist* a) { a->LoginPP("ignored", "cu", "tok", "S9"); },
     "/channel", nullptr, nullptr, nullptr, nullptr, "[qvr] Response is null!\n",
     "[qvr] Parse response failed!\n", true},
    {"YD", "yd", [](CHttpLoginAndRegist* a) { a->LoginYD("cu", "cn", "tok", "S9"); }, "/account",
     nullptr, nullptr, nullptr, nullptr, "[qvr] Response is null!\n",
     "[qvr] Parse response failed!\n", true},
    {"YDAPP", "ydapp", [](CHttpLoginAndRegist* a) { a->LoginYD("cu", "cn", "tok", "S9"); },
     "/account", nullptr, nullptr, nullptr, nullptr, "[qvr] Response is null!\n",
     "[qvr] Parse response failed!\n", true},
    {"JY", "jy", [](CHttpLoginAndRegist* a) { a->Loginjy("cu", "cn", "sess", "S9"); }, "/account",
     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {"TBT", "tbt", [](CHttpLoginAndRegist* a) { a->LoginTBT("cu", "cn", "tok", "S9"); }, "/account",
     "无法连接账号服务器", "账号服务器返回参数为空", "账号服务器返回参数错误", "账号服务器出错了",
     "Response is null!\n", "Parse response failed!\n", true},
};

TEST_F(PlatformLoginTest, EachChannelAnswerLeadsToItsCalls) {
    // Runs the same series of answers for each channel on one account object, so UsePlatform must
    // come first in every round or the channel would run with the addresses of the previous one.
    for (const Channel& channel : kChannels) {
        UsePlatform(channel.platform);
        // Sets the answer and then performs the complete login, so every check below starts from a
        // fresh request of the channel.
        auto answer = [&](int status, const char* body) {
            Reply(channel.path, status, body);
            return Drive([&] { channel.login(account); });
        };
        std::string context = channel.name;

        Exchange failed = answer(500, R"({"errorcode":1})");
        EXPECT_EQ(failed.answered, Failure(channel.failed)) << context;
        // Matches the start of the line only, because what follows it is not fixed by this test.
        EXPECT_NE(failed.answeredLog.find("[qvr] response failed error buffer: "),
                  std::string::npos)
            << context;
        // The line feeds on both sides make sure the text stands on a line of its own and is not
        // found inside a script call that carries it.
        bool noConnectionLine =
            failed.answeredLog.find("\n无法连接账号服务器\n") != std::string::npos;
        // Comparing two booleans checks both directions: the line must be there for PP and TBT and
        // must be missing for the other four.
        EXPECT_EQ(noConnectionLine, context == "PP" || context == "TBT") << failed.answeredLog;

        Exchange empty = answer(200, "");
        EXPECT_EQ(empty.answered, Failure(channel.empty)) << context;
        if (channel.emptyLog) {
            EXPECT_NE(empty.answeredLog.find(channel.emptyLog), std::string::npos) << context;
        } else {
            // With no line given the test demands its absence instead of skipping the check.
            EXPECT_EQ(empty.answeredLog.find("Response is null"), std::string::npos) << context;
        }

        Exchange unreadable = answer(200, "{]");
        EXPECT_EQ(unreadable.answered, Failure(channel.unreadable)) << context;
        // Here a null field means no check at all, unlike the one for the empty body above.
        if (channel.unreadableLog) {
            EXPECT_NE(unreadable.answeredLog.find(channel.unreadableLog), std::string::npos)
                << context;
        }

        // PP reads the answer's uid; the others keep the one they recorded.
        Exchange success = answer(200, R"({"guid":"CG","errorcode":1,"platform":"CP","uid":"AU"})");
        // The answer carries AU and the login was made with cu, so the hashcode call shows which
        // of the two the channel uses.
        std::string uid = context == "PP" ? "AU" : "cu";
        EXPECT_EQ(success.answered,
                  (Trace{"LoginFrame_LoginSuccess()", "UDK_Set_Hashcode(CG," + uid + ")",
                         "LoginFrame_OpenLoginSuc_Brodcast_Dlg()"}))
            << context;
        // The platform is taken from the answer by every channel, including those that ignore its
        // uid.
        EXPECT_EQ(account->GetPlatform(), "CP");

        Exchange message = answer(200, R"({"errorcode":4})");
        EXPECT_EQ(message.answered,
                  (Trace{"GetErrorString(4)", "LoginFrame_LoginFailed_WithErrorStr(expired)"}))
            << context;
        // Both sides are booleans, so a channel with logsErrorLine off fails if the line does
        // appear.
        EXPECT_EQ(message.answeredLog.find("ERROR:expired\n") != std::string::npos,
                  channel.logsErrorLine)
            << context;

        // The text for code 8 exists but is empty. The completion then ends after the lookup and
        // must not fall back to the failure text.
        EXPECT_EQ(answer(200, R"({"errorcode":8})").answered, Trace{"GetErrorString(8)"})
            << context;

        // Code 9 has no text, so the lookup comes first and the channel's failure follows. For TBT
        // that makes two calls, for the other channels three, since their text needs GetString.
        Trace absent = {"GetErrorString(9)"};
        for (const std::string& call : Failure(channel.absent))
            absent.push_back(call);
        EXPECT_EQ(answer(200, R"({"errorcode":9})").answered, absent) << context;

        // 100104 opens the 91 SDK's own login and reports no failure.
        Trace relogin = context == "91" ? Trace{} : Trace{"GetErrorString(100104)"};
        // To the other channels 100104 is a code without a text, handled exactly like 9 above.
        if (context != "91")
            for (const std::string& call : Failure(channel.absent))
                relogin.push_back(call);
        EXPECT_EQ(answer(200, R"({"errorcode":100104})").answered, relogin) << context;

        // The same completion is called in every round, whichever channel is active: with no
        // response it must make no script call.
        EXPECT_EQ(TraceOfCall([&] { account->Request91LoginCompleted(nullptr, nullptr); }), Trace{})
            << context;
    }
}

TEST_F(PlatformLoginTest, LuaComposedChannelsRecordTheirValues) {
    UsePlatform("pp");
    // PP takes the uid from the answer, so the answer repeats the one passed in and the check of
    // GetUID below holds either way.
    Reply("/channel", 200, R"({"errorcode":9,"uid":"ppuid"})");
    Exchange pp = Drive([&] { account->LoginPP("a1", "ppuid", "pptok", "S7"); });
    // The first argument of LoginPP, a1, appears neither here nor in the recorded values: PP uses
    // its uid as the user name too.
    EXPECT_EQ(pp.sent.front(), std::string("G_GetLoginURL(ppuid,pptok,") + kSigningKey + ")");
    EXPECT_EQ(account->GetUID(), "ppuid");
    EXPECT_EQ(account->GetUserName(), "ppuid");

    UsePlatform("91");
    Reply("/channel", 200, R"({"errorcode":9})");
    Exchange n91 = Drive([&] { account->Login91("uid91", "name91", "sess", "S9"); });
    EXPECT_EQ(n91.sent.front(), std::string("G_GetLoginURL(uid91,sess,") + kSigningKey + ")");
    EXPECT_EQ(account->GetUID(), "uid91");
    EXPECT_EQ(account->GetUserName(), "name91");
    // A fixed word stands in the password field, as after LoginCommon, because a channel login has
    // a session or token and no password.
    EXPECT_EQ(account->GetPassword(), "default");
    // One request per channel. Targets() was not called in between, so both are still in the list.
    EXPECT_EQ(Targets(), Trace(2, "/channel"));
}

// The natively signed channels on the wire, with the signing inputs made
// from the raw values here.
TEST_F(PlatformLoginTest, NativelySignedChannelsSendTheirForms) {
    // A code that is not a success keeps the logins from going on to the game server, so each list
    // of targets below holds just the signed request.
    Reply("/account", 200, R"({"errorcode":9})");
    UsePlatform("jy");
    // The space in the uid and the '&' in the session id would give a different signature if the
    // encoded forms were signed.
    Exchange jy = Drive([&] { account->Loginjy("u 1", "n", "s&s", "S"); });
    EXPECT_EQ(jy.sent.front(), "UDK_Get_HashCode(u 1)");
    EXPECT_NE(jy.sentLog.find("[qvr]call Loginjy\n"), std::string::npos);
    // Signed over uid and session id, "u 1" and "s&s", followed by the signing key. This form
    // carries no time, and the name and the server are not sent.
    EXPECT_EQ(Targets(), Trace{"/account?a=login&hashcode=HC&user=u%201&sessionid=s%26s&key=" +
                               OpenSslMd5(std::string("u 1s&s") + kSigningKey)});

    UsePlatform("yd");
    Lua("config.ydappid = '55'");
    Exchange yd = Drive([&] { account->LoginYD("u", "n", "t", "S"); });
    EXPECT_EQ(yd.sent.front(), "G_GetConfig(ydappid)");
    EXPECT_NE(yd.sentLog.find("[qvr]call LoginYD\n"), std::string::npos);
    // YD reads its own ydappid rather than appid. The value is sent and also leads the signing
    // input: 55, u and t run together as "55ut".
    EXPECT_EQ(Targets(), Trace{"/account?a=login&hashcode=HC&appid=55&user=u&usertoken=t&key=" +
                               OpenSslMd5(std::string("55ut") + kSigningKey)});
    // Without "ydappid" the appid "0" is signed and sent.
    Lua("config.ydappid = nil");
    Drive([&] { account->LoginYD("u", "n", "t", "S"); });
    EXPECT_EQ(Targets(), Trace{"/account?a=login&hashcode=HC&appid=0&user=u&usertoken=t&key=" +
                               OpenSslMd5(std::string("0ut") + kSigningKey)});

    // TBT sends the time as a decimal number and signs the same text.
    UsePlatform("tbt");
    Drive([&] { account->LoginTBT("u", "n", "tk", "S"); });
    // The signed text is made of uid, time and signing key; the token travels as a parameter of
    // its own.
    EXPECT_EQ(Targets(), Trace{"/account?a=login&hashcode=HC&user=u&token=tk&time=" + kTime +
                               "&key=" + OpenSslMd5("u" + kTime + kSigningKey)});
    EXPECT_EQ(account->GetUserName(), "n");
    EXPECT_EQ(account->GetUID(), "u");
}

// code -> token (answer) -> user info (answer) -> LoginCommon -> the common
// completion -> the game server.
TEST_F(PlatformLoginTest, The360ChainEndsInTheGameServerLogin) {
    // The code comes as a string and the lifetime as a number. Other tests send the lifetime as a
    // string, and both forms must be read.
    Reply("/account", 200, R"({"errorcode":"1","access_token":"T360","expires_in":7200})");
    Exchange token = Drive([&] { account->Get360AccessToken("c+1"); });
    // The code counts as usable for 30 seconds from the moment it is handed in, before any answer
    // has arrived.
    EXPECT_NE(token.sentLog.find("[qvr] m_360AuthorSessionLifeOvertime:" +
                                 std::to_string(kAccountNow + 30) + "\n"),
              std::string::npos)
        << token.sentLog;
    // The application key and the code are both hidden in the log, while the request below carries
    // them.
    EXPECT_NE(token.sentLog.find("[qvr]httpGet:" + server.url("/account") +
                                 "?a=get_token&appkey=***&code=***\n"),
              std::string::npos)
        << token.sentLog;
    Trace targets = Targets();
    // One Drive covers both steps, because the answer with code 1 sends the user-info request by
    // itself.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], "/account?a=get_token&appkey=ak&code=c%2B1");
    EXPECT_EQ(targets[1], "/account?a=get_user&appkey=ak&token=T360");
    // The lifetime is added to the current wall clock, so the stored value is a point in time: now
    // + 7200.
    EXPECT_NE(token.answeredLog.find("[qvr] life over time:" + std::to_string(kAccountNow + 7200)),
              std::string::npos);
    // The user-info answer is read from the same path: id and name are missing there.
    EXPECT_EQ(token.answered, (Trace{"G_GetConfig(loginsvraddres)", "G_GetConfig(appkey)",
                                     "G_Get_Is_In_Login_Win()", "Login_2_Set_User_Name()"}));

    // Needed for the user info to lead on to a login. In the first exchange the flag was not set,
    // and the calls ended with the user name.
    account->SetStartGameBtnClick(true);
    Reply("/account", 200, R"({"id":"360u","name":"Nm"})");
    Reply("/channel", 200, R"({"guid":"G6","errorcode":1,"uid":"U6"})");
    Exchange user = Drive([&] { account->Get360UserInfo("T360"); });
    // The id from the user info and the token from the call become the arguments of G_GetLoginURL,
    // and the rest is the chain of LoginCommon. LoginFrame_OpenLoginSuc_Brodcast_Dlg at the end
    // shows that the game server was reached.
    EXPECT_EQ(
        user.answered,
        (Trace{"G_Get_Is_In_Login_Win()", "Login_2_Set_User_Name(Nm)", "G_Get_CurServerName()",
               std::string("G_GetLoginURL(360u,T360,") + kSigningKey + ")", "start loading",
               "G_Platform_LoginValue({errorcode=1,guid=G6,uid=U6})", "LoginFrame_LoginSuccess()",
               "UDK_Set_Hashcode(G6,U6)", "LoginFrame_OpenLoginSuc_Brodcast_Dlg()"}));
    // Outside the login window the name is stored with an empty password and the player is logged
    // out; no server name is asked and no login follows.
    Lua("in_login_win = false");
    Reply("/account", 200, R"({"id":"360u","name":"Nm"})");
    EXPECT_EQ(Drive([&] { account->Get360UserInfo("T360"); }).answered,
              (Trace{"G_Get_Is_In_Login_Win()", "LoginFrame_SetLastNamePwd(Nm,)", "G_log_out()"}));
}

TEST_F(PlatformLoginTest, The360FailuresReportTheirTexts) {
    const char kToken[] = "LoginFrame_LoginFailed_WithErrorStr(T:Login360Failed)";
    const struct {
        int status;
        const char* body;
    } kFailures[] = {
        {500, R"({"errorcode":1})"}, {200, ""}, {200, "x"}, {200, R"({"errorcode":[1],"id":{}})"}};
    // The last body is valid JSON whose fields have the wrong types, an array as the code and an
    // object as the id. It must be reported like an unreadable answer.
    for (const auto& f : kFailures) {
        // Both operations use the same path, so one answer serves both checks of the round.
        Reply("/account", f.status, f.body);
        EXPECT_EQ(Drive([&] { account->Get360AccessToken("c"); }).answered,
                  (Trace{"GetString(Login360Failed)", kToken}))
            << f.body;
        EXPECT_EQ(Drive([&] { account->Get360UserInfo("t"); }).answered,
                  (Trace{"GetString(GetUserinfoFailed)",
                         "LoginFrame_LoginFailed_WithErrorStr(T:GetUserinfoFailed)"}))
            << f.body;
    }
    // Another code still replaces the token and its expiry.
    Reply("/account", 200, R"({"errorcode":2,"access_token":"NEW","expires_in":"50"})");
    EXPECT_EQ(Drive([&] { account->Get360AccessToken("c"); }).answered,
              (Trace{"GetString(Login360Failed)", kToken}));
    // The new token lasts 50 seconds, but tokens count as overdue 100 seconds before their expiry.
    // It is overdue at once, so the call returns an empty string instead of NEW.
    Drive([&] { EXPECT_EQ(account->Get360AccessTokenByLua("unused"), ""); });
    // Called without a response, the three 360 completions make no script call.
    EXPECT_TRUE(TraceOfCall([&] {
                    account->Request360AccessTokenCompleted(nullptr, nullptr);
                    account->Request360UserInfoComplete(nullptr, nullptr);
                    account->RequestChange360Token(nullptr, nullptr);
                }).empty());
}

// Times on the wall clock: the code lives 30 s, the token counts as overdue
// from 100 s before its expiry.
TEST_F(PlatformLoginTest, The360TimesFollowTheWallClock) {
    // No code has been handed in yet, so there is nothing that could still be valid.
    EXPECT_FALSE(account->Logined360());
    Reply("/account", 200, R"({"errorcode":"3","access_token":"TK","expires_in":"7200"})");
    Drive([&] { account->Get360AccessToken("code1"); });
    // Empties the list of requests, so that the next check sees only the one sent after it.
    Targets();
    // The limit is inclusive: at exactly now + 30 the code is still accepted.
    eng::setWallClockSeconds(kAccountNow + 30);
    EXPECT_TRUE(account->Logined360());
    // Without an argument the stored code is sent again, which works only while it is still valid.
    Drive([&] { account->Get360AccessToken(); });
    EXPECT_EQ(Targets(), Trace{"/account?a=get_token&appkey=ak&code=code1"});
    // 61 seconds lie past now + 30 and also past now + 60, so the code is too old even if the
    // request made at now + 30 had started a new 30 seconds.
    eng::setWallClockSeconds(kAccountNow + 61);
    EXPECT_FALSE(account->Logined360());
    Exchange none = Drive([&] { account->Get360AccessToken(); });
    // An expired code ends the call silently: no request and no failure report.
    EXPECT_TRUE(none.sent.empty());
    EXPECT_TRUE(Targets().empty());

    // The last answer came at now + 30: expiry now + 7230.
    eng::setWallClockSeconds(kAccountNow + 30 + 7099);
    // Expiry 7230 less 100 gives 7130. Now + 7129 is the last second at which the token counts as
    // fresh, and now + 7130 the first at which it is overdue.
    EXPECT_FALSE(account->Is360TokenOverdue());
    // A fresh token is returned at once and on_refreshed is not called.
    EXPECT_EQ(account->Get360AccessTokenByLua("on_refreshed"), "TK");
    eng::setWallClockSeconds(kAccountNow + 30 + 7100);
    std::string log = mobrel_test::logOf([&] { EXPECT_TRUE(account->Is360TokenOverdue()); });
    // The whole log is compared, spelling included, so the line must appear exactly as written
    // here.
    EXPECT_EQ(log, "[qvr]360 token has overduw\n");

    // Overdue: a refresh, then the named function once it is answered with code 1.
    Reply("/account", 200, R"({"errorcode":"1","access_token":"TK2","expires_in":"600"})");
    // The refresh is answered later, so the call can only return an empty string; the caller has
    // to wait for the named function.
    Exchange refresh =
        Drive([&] { EXPECT_EQ(account->Get360AccessTokenByLua("on_refreshed"), ""); });
    // The refresh identifies itself with the old token, which therefore has to be kept until the
    // new one has arrived.
    EXPECT_EQ(Targets(), Trace{"/account?a=refresh_token&appkey=ak&token=TK"});
    // The function is called without arguments. The script fetches the new token by asking again,
    // as the last check of this step does.
    EXPECT_EQ(refresh.answered, Trace{"on_refreshed()"});
    // The 600 seconds of the new token are above the 100-second margin, so it counts as fresh.
    EXPECT_FALSE(account->Is360TokenOverdue());
    EXPECT_EQ(account->Get360AccessTokenByLua("on_refreshed"), "TK2");

    Reply("/account", 200, R"({"errorcode":"4","access_token":"TK3","expires_in":"0"})");
    // Any function named earlier is not called when the refresh fails; the failure text is shown
    // instead.
    EXPECT_EQ(Drive([&] { account->Change360AToken(); }).answered,
              (Trace{"GetString(ChangeTokenFailed)",
                     "LoginFrame_LoginFailed_WithErrorStr(T:ChangeTokenFailed)"}));
    // The failed answer still replaced the expiry: with a lifetime of 0 the token is overdue
    // immediately. Had TK2 and its 600 seconds been kept, this would return a token.
    Drive([&] { EXPECT_EQ(account->Get360AccessTokenByLua("x"), ""); });
}

// A URL of 511 characters is sent, one of 512 refused before sending with
// the operation's failure.
TEST_F(PlatformLoginTest, RequestsOverTheLengthLimitAreRefused) {
    Reply("/account", 200, R"({"errorcode":9})");
    // Adds up the URL from its parts: the server address, the fixed text of the query, the user,
    // the given digest, the time and 32 characters for the MD5 in key. The address is measured
    // because its length is not fixed.
    auto lengthWith = [&](const std::string& user) {
        std::string digest(32, 'd');
        return server.url("/account").size() +
               std::string("?a=login&hashcode=HC&appid=7654321&user=&pwd=&time=&key=").size() +
               user.size() + digest.size() + kTime.size() + 32;
    };
    size_t base = lengthWith("");
    for (size_t length : {510u, 511u, 512u}) {
        // The letter u needs no percent-encoding, so one more character in the user makes the URL
        // exactly one character longer.
        std::string user(length - base, 'u');
        // Guards the arithmetic of the test itself before the account is judged by it.
        ASSERT_EQ(lengthWith(user), length);
        Exchange exchange =
            Drive([&] { account->LoginMD5(user.c_str(), std::string(32, 'd').c_str(), false); });
        Trace targets = Targets();
        if (length <= 511) {
            ASSERT_EQ(targets.size(), 1u) << length;
            // The target is only path and query. server.url() puts the address back in front,
            // since the limit applies to the complete URL.
            EXPECT_EQ(server.url(targets[0]).size(), length);
            EXPECT_EQ(exchange.sent.back(), "start loading");
        } else {
            EXPECT_TRUE(targets.empty());
            EXPECT_NE(exchange.sentLog.find(
                          "[qvr]request refused: ProAction (URL over 511 characters)\n"),
                      std::string::npos)
                << exchange.sentLog;
            // The earlier calls are the usual questions before sending. What matters is the end:
            // the failure is reported while still in the sending phase, and no "start loading"
            // precedes it.
            Trace tail(exchange.sent.end() - 3, exchange.sent.end());
            EXPECT_EQ(tail, (Trace{"LoginFrame_stop_loading()", kAskConnect,
                                   "LoginFrame_LoginGameFailed_WithErrorStr(T:"
                                   "ConnectLoginServerFailed)"}));
        }
    }
    // A signing input over the limit names itself.
    std::string log =
        Drive([&] { account->LoginMD5(std::string(480, 'u').c_str(), "d", false); }).sentLog;
    // Here the URL would be too long as well: 480 for the user, 56 of fixed query text, 1 for the
    // digest and 32 for the key are already 569. The log names the signing input, so that check
    // comes first.
    EXPECT_NE(log.find("[qvr]request refused: ProAction (signing input over 511 characters)\n"),
              std::string::npos);
    // The game-server login stops the loading it inherited.
    Exchange game = Drive([&] { account->LoginGameServer(std::string(500, 's').c_str()); });
    // Refused before sending, the operation must still end with "stop loading", because in the
    // normal chain an earlier step has left the loading running.
    EXPECT_EQ(game.sent, (Trace{"GetString(LoginGameServerFailed)",
                                "LoginFrame_LoginGameFailed_WithErrorStr(T:LoginGameServerFailed)",
                                "stop loading"}));
    Exchange token = Drive([&] { account->Get360AccessToken(std::string(500, 'c').c_str()); });
    EXPECT_EQ(token.sent.back(), "LoginFrame_LoginFailed_WithErrorStr(T:Login360Failed)");
    // Covers the three refused calls above together.
    EXPECT_TRUE(Targets().empty());
}

// Without a signing key (settings missing) nothing that needs it is sent.
TEST_F(PlatformLoginTest, WithoutASigningKeyNothingSignedIsSent) {
    // Replaces the settings with empty ones, which takes away the signing key.
    GameSettings::Set(GameSettings());
    // The report operations now have a URL, so a missing one cannot be the reason that they send
    // nothing.
    Lua("report_url = '" + server.url("/report") + "'");
    const struct {
        // The name used in the log line. Login appears as ProAction, since that is where the
        // request is built.
        const char* operation;
        std::function<void()> call;
        // Compared with the last calls only. It is empty for the two report operations, which
        // refuse without telling the scripts.
        Trace tail;
    } kCases[] = {
        {"ProAction",
         [&] { account->Login("a", "p", false); },
         {"LoginFrame_stop_loading()", kAskConnect,
          "LoginFrame_LoginGameFailed_WithErrorStr(T:ConnectLoginServerFailed)"}},
        {"GetAvailableUserName",
         [&] { account->GetAvailableUserName(); },
         {"Create_Login_Layer(nil,nil,true)"}},
        {"LoginCommon",
         [&] { account->LoginCommon("u", "n", "t", "a"); },
         {kAskConnect, kConnectFailed}},
        {"Login91", [&] { account->Login91("u", "n", "t", "s"); }, {kAskConnect, kConnectFailed}},
        {"LoginPP", [&] { account->LoginPP("u", "n", "t", "s"); }, {kAskConnect, kConnectFailed}},
        {"LoginTBT", [&] { account->LoginTBT("u", "n", "t", "s"); }, {kAskConnect, kConnectFailed}},
        {"LoginGameServer",
         [&] { account->LoginGameServer("s"); },
         {"GetString(LoginGameServerFailed)",
          "LoginFrame_LoginGameFailed_WithErrorStr(T:LoginGameServerFailed)", "stop loading"}},
        {"TamvoroApiLoginGameServer",
         [&] { account->TamvoroApiLoginGameServer("u", "t"); },
         {kAskConnect, kConnectFailed, "stop loading"}},
        {"RequestJFQinfo", [&] { account->RequestJFQinfo(); }, {}},
        {"TamvoroCanalSave", [&] { account->TamvoroCanalSave(); }, {}},
    };
    for (const auto& c : kCases) {
        Exchange exchange = Drive(c.call);
        EXPECT_NE(exchange.sentLog.find(std::string("[qvr]request refused: ") + c.operation +
                                        " (no signing key)\n"),
                  std::string::npos)
            << exchange.sentLog;
        // Must hold before the next line, which steps back from the end by the size of the tail
        // and would otherwise start before the beginning of the list.
        ASSERT_GE(exchange.sent.size(), c.tail.size()) << c.operation;
        EXPECT_EQ(Trace(exchange.sent.end() - c.tail.size(), exchange.sent.end()), c.tail)
            << c.operation;
        // Calling Targets() in every round also empties the list, so a request is blamed on the
        // operation that sent it.
        EXPECT_TRUE(Targets().empty()) << c.operation;
    }
}

} // namespace
