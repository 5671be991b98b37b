// Registration, logins, the API path, the common platform completion, the
// game-server login and quick registration against a real HTTP server: the
// requests on the wire and, per answer, the script calls and loading lines in
// the order they happen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/AccountQuery.h"
#include "engine/network/HttpResponse.h"
#include "tests/unit/classes/AccountTesting.h"

namespace {

using mobrel_test::Exchange;
using mobrel_test::kAccountNow;
using mobrel_test::kSigningKey;
using mobrel_test::OpenSslMd5;
using mobrel_test::PathOf;
using Trace = std::vector<std::string>;

// Used both as the expected time parameter and inside the expected signing inputs, so a request
// whose two times differ from each other cannot pass.
const std::string kTime = std::to_string(kAccountNow);
// The T: prefix marks a text fetched through GetString: the traces show the key going in with
// kAskConnect and T:key arriving at the script call. A completion that passed the bare key would
// not match.
const char kConnectFailed[] = "LoginFrame_LoginGameFailed_WithErrorStr(T:ConnectLoginServerFailed)";
// Same text as kConnectFailed but a different script function, LoginFailed instead of
// LoginGameFailed. The common platform completion reports through this one, the account and API
// logins through the other, so the two constants cannot be swapped.
const char kPlatformFailed[] = "LoginFrame_LoginFailed_WithErrorStr(T:ConnectLoginServerFailed)";
const char kAskConnect[] = "GetString(ConnectLoginServerFailed)";

// One answer of the server and the calls it must lead to; direct: no
// response at all (the completion is called with none).
struct AnswerCase {
    // Goes into the failure message only and plays no part in the comparison.
    const char* name;
    // Status and body are unused when direct is true; such rows carry 0 and an empty body as
    // fillers.
    int status;
    const char* body;
    // The full expected sequence, compared as a whole: an additional call, a dropped one or two
    // calls in swapped order fail the row.
    Trace answered;
    bool direct = false;
};

// Supplies the message table and a table runner to the tests below. A test describes what the
// server answers and what the scripts must see, and ExpectAnswers drives the account through it
// row by row.
class AccountLoginTest : public mobrel_test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Gives the completions three kinds of codes: 7 and -1 have a text, 8 has an empty one,
        // and codes such as 3, 9 or 100104 have no entry at all. The tables below rely on these
        // being three different outcomes.
        Lua("messages = {[7] = 'wrong password', [8] = '', [-1] = 'not json'}");
    }

    // Every case of a table: the operation against a server answering path
    // as the case says, or the completion called without a response.
    template <typename Operation, typename Completion>
    void ExpectAnswers(const std::vector<AnswerCase>& cases, const std::string& path,
                       Operation operation, Completion completion) {
        // The rows share one account object and run in table order, so what an answer stores in
        // the account can still be read after the table has finished. Tests that check getters
        // afterwards put their success row last.
        for (const AnswerCase& c : cases) {
            Trace answered;
            if (c.direct) {
                // The completion is a pointer to a member function, so it is invoked directly with
                // two null arguments; no request is made and the server plays no part in this row.
                answered = TraceOfCall([&] { (account->*completion)(nullptr, nullptr); });
            } else {
                // The row's answer has to be in place before the operation runs, and it takes over
                // from the one the previous row set for the same path.
                Reply(path, c.status, c.body);
                // Keeps just the calls made once the answer is there. Calls made before sending
                // repeat from row to row and are checked separately by the tests that look at
                // Exchange::sent.
                answered = Drive(operation).answered;
            }
            EXPECT_EQ(answered, c.answered) << c.name;
        }
    }
};

TEST_F(AccountLoginTest, InitAddressAsksTheSixPredicatesThenTheAddresses) {
    const struct {
        const char* platform;
        Trace addresses;
    } kCases[] = {
        {"none", {"G_GetConfig(loginsvraddres)", "G_GetConfig(gamesvraddres)"}},
        {"91", {"G_GetConfig(gamesvraddres)"}},
        {"pp", {"G_GetConfig(gamesvraddres)"}},
        {"jy", {"G_GetConfig(loginsvraddres)", "G_GetConfig(gamesvraddres)"}},
    };
    // The whole list is expected for every platform, so an early match must not end the questions:
    // with '91' the other five predicates are still asked. The order is part of the expectation.
    const Trace kPredicates = {"G_Is91Platform()", "G_IsPPPlatform()", "G_IsTBTPlatform()",
                               "G_IsJYPlatform()", "G_IsYDPlatform()", "G_IsYDAPPPlatform()"};
    for (const auto& c : kCases) {
        Lua(std::string("platform = '") + c.platform + "'");
        Exchange exchange = Drive([&] { account->initAddress(); });
        // Starts from a copy of the predicates and appends the addresses, which states that no
        // address is read before the last predicate has been asked. For "91" and "pp" that leaves
        // seven entries, for "none" and "jy" eight, because the first two do not read
        // loginsvraddres.
        Trace expected = kPredicates;
        expected.insert(expected.end(), c.addresses.begin(), c.addresses.end());
        EXPECT_EQ(exchange.sent, expected) << c.platform;
        // rfind with position 0 can match only at the very start, so this demands that the log
        // begins with the line, not merely that it contains it.
        EXPECT_EQ(exchange.sentLog.rfind("[qvr]call initAddress\n", 0), 0u) << exchange.sentLog;
    }
}

// The signed login on the wire: the password's lowercase MD5, the key the
// MD5 of the raw values and the signing key, and the calls before sending.
TEST_F(AccountLoginTest, LoginSendsTheSignedQuery) {
    // Code 9 has no entry in messages, and the answer is no success. It merely completes the
    // exchange, since this test is about the request.
    Reply("/account", 200, R"({"errorcode":9})");
    Exchange exchange = Drive([&] { account->Login("ann", "pa ss", false); });
    std::string pwd = OpenSslMd5("pa ss");
    // The parts are joined without separators in the order user, password digest, time, signing
    // key. The typed password itself is not signed, only its MD5.
    std::string sign = OpenSslMd5("ann" + pwd + kTime + kSigningKey);
    // Comparing with a list of one element also proves that exactly one request went out. The
    // order of the parameters is fixed by the same comparison.
    EXPECT_EQ(Targets(), Trace{"/account?a=login&hashcode=HC&appid=7654321&user=ann&pwd=" + pwd +
                               "&time=" + kTime + "&key=" + sign});
    // G_IsTamvoroApiPlatform is asked before the six address predicates because its answer decides
    // the path: on the API platform those six are not asked, as TheApiLoginAnswerLeadsToItsCalls
    // shows. The loading starts last, after everything needed for the request is known.
    EXPECT_EQ(exchange.sent, (Trace{"UDK_Get_HashCode(ann)", "G_GetConfig(appid)",
                                    "G_IsTamvoroApiPlatform()", "G_Is91Platform()",
                                    "G_IsPPPlatform()", "G_IsTBTPlatform()", "G_IsJYPlatform()",
                                    "G_IsYDPlatform()", "G_IsYDAPPPlatform()", "start loading"}));
    EXPECT_EQ(account->GetUserName(), "ann");
    // What is kept is the digest that was sent, not the typed "pa ss", so a later login from the
    // stored value has to go through an entry point that takes a digest.
    EXPECT_EQ(account->GetPassword(), pwd);
}

// Values are percent-encoded (UTF-8 names, '&', '=', '+', space), the
// signing input takes them raw; digests given by the caller go as they are.
TEST_F(AccountLoginTest, EveryEntryPointEncodesItsValuesAndSignsThemRaw) {
    // The space after \xad is needed for more than the test value: a hex escape swallows every hex
    // digit that follows, so an 'a' placed directly behind it would become part of the escape. The
    // three escaped bytes are one UTF-8 character.
    const std::string user = "\xe4\xb8\xad a&b=c+d";
    // Each byte of the UTF-8 character is encoded by itself, the space becomes %20 rather than
    // '+', and a real '+' becomes %2B, so the two stay distinct on the receiving side.
    const std::string encodedUser = "%E4%B8%AD%20a%26b%3Dc%2Bd";
    const struct {
        const char* name;
        std::function<void(CHttpLoginAndRegist*)> call;
        const char* word;
        // The digest expected on the wire. For Login and Regist it is the MD5 of the typed
        // password; the other rows hand in a ready digest, which must not be hashed a second time.
        std::string pwd;
    } kCases[] = {
        {"Login", [&](CHttpLoginAndRegist* a) { a->Login(user.c_str(), "pw", false); }, "login",
         OpenSslMd5("pw")},
        {"Regist", [&](CHttpLoginAndRegist* a) { a->Regist(user.c_str(), "pw"); }, "reg",
         OpenSslMd5("pw")},
        {"LoginMD5", [&](CHttpLoginAndRegist* a) { a->LoginMD5(user.c_str(), "given", true); },
         "login", "given"},
        {"RegistBaiDu", [&](CHttpLoginAndRegist* a) { a->RegistBaiDu(user.c_str(), "given"); },
         "reg", "given"},
        {"LoginGuestMD5",
         [&](CHttpLoginAndRegist* a) { a->LoginGuestMD5(user.c_str(), "given", false); }, "guest",
         "given"},
        {"ProAction 7",
         [&](CHttpLoginAndRegist* a) {
             // Calls ProAction directly with the number 7 instead of through a named entry point
             // and expects the request to go out with the word login.
             a->ProAction(static_cast<CHttpLoginAndRegist::ActionType>(7), user.c_str(), "g", true);
         },
         "login", "g"},
    };
    // One answer serves all six rows, since Reply stays in force until the path gets another one.
    Reply("/account", 200, R"({"errorcode":9})");
    for (const auto& c : kCases) {
        Drive([&] { c.call(account); });
        // Uses user and not encodedUser. Signing the encoded form would give a different digest
        // for this name, because its spaces and punctuation change under encoding.
        std::string sign = OpenSslMd5(user + c.pwd + kTime + kSigningKey);
        // Targets() yields the requests since it was last called, which is why a row sees its own
        // request and not those of the rows before it.
        EXPECT_EQ(Targets(), Trace{std::string("/account?a=") + c.word +
                                   "&hashcode=HC&appid=7654321&user=" + encodedUser +
                                   "&pwd=" + c.pwd + "&time=" + kTime + "&key=" + sign})
            << c.name;
    }
}

TEST_F(AccountLoginTest, WithoutAnAppidTheDefaultIsSentAndPasswordsAreNotKeptWhenNotSaved) {
    // The configuration of the other tests yields 7654321; removing the entry makes the login fall
    // back to 1234567, checked below.
    Lua("config.appid = nil");
    // Setting this flag to true goes together with the empty GetPassword() below.
    // LoginSendsTheSignedQuery does not set it and expects the digest to be kept.
    eng::UserDefault::getInstance()->setBoolForKey("login_save_password_flag", true);
    Reply("/account", 200, R"({"errorcode":9})");
    Drive([&] { account->Login("ann", "pw", false); });
    Trace targets = Targets();
    // An ASSERT rather than an EXPECT, because the following lines index targets[0] and would read
    // past the end of an empty list.
    ASSERT_EQ(targets.size(), 1u);
    // The '&' on both sides pins the complete value: a longer number that merely starts with
    // 1234567 would not match.
    EXPECT_NE(targets[0].find("&appid=1234567&"), std::string::npos) << targets[0];
    // The digest still has to be sent; the flag affects what the account keeps, not what the
    // request carries.
    EXPECT_NE(targets[0].find("&pwd=" + OpenSslMd5("pw") + "&"), std::string::npos);
    EXPECT_EQ(account->GetPassword(), "");
    EXPECT_EQ(account->GetUserName(), "ann");
}

TEST_F(AccountLoginTest, TheLoginAnswerLeadsToItsCalls) {
    const Trace kConnect = {"LoginFrame_stop_loading()", kAskConnect, kConnectFailed};
    // The connection failure comes in two forms. A missing response and an empty body end with the
    // loading line, while the 500 row ends after the report, so kConnect is kept without it and
    // extended here.
    Trace connectAndStop = kConnect;
    connectAndStop.push_back("stop loading");
    // The position of "stop loading" differs by branch: coded answers stop the loading first,
    // connection failures and the success stop it last. A code with an empty text still reports a
    // failure with that empty text, whereas 100104, which has no text, ends after the lookup.
    ExpectAnswers(
        {
            {"no response", 0, "", connectAndStop, true},
            {"not succeeded", 500, R"({"errorcode":1})", kConnect},
            {"empty body", 200, "", connectAndStop},
            {"unreadable",
             200,
             "<html>",
             {"LoginFrame_stop_loading()", kAskConnect, kConnectFailed,
              "G_fyrnoke_log_Error(T:ConnectLoginServerFailed)", "stop loading"}},
            {"message",
             200,
             R"({"errorcode":7})",
             {"stop loading", "LoginFrame_stop_loading()", "GetErrorString(7)",
              "g_set_process_finish()", "msg_confirm_dialog_regist_and_login(wrong password)",
              "LoginFrame_LoginGameFailed_WithErrorStr(wrong password)"}},
            {"empty message",
             200,
             R"({"errorcode":8})",
             {"stop loading", "LoginFrame_stop_loading()", "GetErrorString(8)",
              "LoginFrame_LoginGameFailed_WithErrorStr()"}},
            {"no message",
             200,
             R"({"errorcode":100104})",
             {"stop loading", "LoginFrame_stop_loading()", "GetErrorString(100104)"}},
            {"success",
             200,
             R"({"guid":"G1","errorcode":1,"platform":"P1","uid":"U1"})",
             {"UDK_Set_Hashcode(G1,U1)", "LoginFrame_LoginSuccess()", "stop loading"}},
        },
        "/account", [&] { account->Login("ann", "pw", false); },
        &CHttpLoginAndRegist::RequestLoginRegCompleted);
    // These values come from the success row, the last of the table and the only one whose answer
    // carries guid, uid and platform.
    EXPECT_EQ(account->GetHashCode(), "G1");
    EXPECT_EQ(account->GetUID(), "U1");
    EXPECT_EQ(account->GetPlatform(), "P1");
}

TEST_F(AccountLoginTest, ARegistrationMessageOpensTheRegistrationDialog) {
    // The same code 7 as the "message" row of the login table. The two traces differ in one call:
    // a registration opens msg_confirm_dialog, a login msg_confirm_dialog_regist_and_login. The
    // completion therefore has to know which action it is answering.
    Reply("/account", 200, R"({"errorcode":7})");
    Exchange exchange = Drive([&] { account->Regist("ann", "pw"); });
    EXPECT_EQ(exchange.answered,
              (Trace{"stop loading", "LoginFrame_stop_loading()", "GetErrorString(7)",
                     "g_set_process_finish()", "msg_confirm_dialog(wrong password)",
                     "LoginFrame_LoginGameFailed_WithErrorStr(wrong password)"}));
}

// With the start-game flag the login goes on to the current game server,
// signed over the answer's platform, the server, the uid and the hashcode.
TEST_F(AccountLoginTest, ALoginThatStartsTheGameLogsInToTheGameServer) {
    // The space in the name makes the difference between the encoded query and the raw signing
    // input visible: the request carries S%201 while the signature is made over "S 1".
    Lua("server_name = 'S 1'");
    Reply("/account", 200, R"({"guid":"G1","errorcode":1,"platform":"P1","uid":"U1"})");
    // Both paths need their answer before the single Drive below, because the second request is
    // sent from inside the completion of the first.
    Reply("/game", 200, R"({"errorcode":1})");
    Exchange exchange = Drive([&] { account->Login("ann", "pw", true); });
    // Unlike the success row with the flag off, there is no "stop loading" after
    // LoginFrame_LoginSuccess: the login is not over yet and continues with the server name and
    // the game server.
    EXPECT_EQ(exchange.answered,
              (Trace{"UDK_Set_Hashcode(G1,U1)", "LoginFrame_LoginSuccess()",
                     "G_Get_CurServerName()", "LoginFrame_OpenLoginSuc_Brodcast_Dlg()"}));
    Trace targets = Targets();
    ASSERT_EQ(targets.size(), 2u);
    // The parts P1, "S 1", U1 and G1 run together as "P1S 1U1G1" before the signing key. The hash
    // sent here is the guid of the account answer, not the HC of the login request.
    EXPECT_EQ(targets[1], "/game?a=loginserver&platform=P1&server=S%201&user=U1&hash=G1&key=" +
                              OpenSslMd5(std::string("P1S 1U1G1") + kSigningKey));
    // The log line keeps platform, server and user readable but replaces the values of hash and
    // key with ***. The request itself, checked above, carries the real values.
    EXPECT_NE(exchange.answeredLog.find("[qvr]get request:" + server.url("/game") +
                                        "?a=loginserver&platform=P1&server=S%201&user=U1&hash=***"
                                        "&key=***\n"),
              std::string::npos)
        << exchange.answeredLog;
}

TEST_F(AccountLoginTest, TheGameServerAnswerLeadsToItsCalls) {
    const char kAsk[] = "GetString(LoginGameServerFailed)";
    // The completion tells three failures apart. Without any response it reports through
    // LoginFailed, with a bad status or an empty body through LoginGameFailed, and a code goes
    // through the message table. Code 3 has no text and falls back to the general one, while code
    // 8 has an empty text and reports nothing.
    ExpectAnswers(
        {
            {"no response",
             0,
             "",
             {kAsk, "LoginFrame_LoginFailed_WithErrorStr(T:LoginGameServerFailed)", "stop loading"},
             true},
            {"not succeeded",
             503,
             R"({"errorcode":1})",
             {kAsk, "LoginFrame_LoginGameFailed_WithErrorStr(T:LoginGameServerFailed)",
              "stop loading"}},
            {"empty body",
             200,
             "",
             {kAsk, "LoginFrame_LoginGameFailed_WithErrorStr(T:LoginGameServerFailed)",
              "stop loading"}},
            {"success", 200, R"({"errorcode":1})", {"LoginFrame_OpenLoginSuc_Brodcast_Dlg()"}},
            {"not JSON is -1",
             200,
             "<html>hash=G1</html>",
             {"stop loading", "GetErrorString(-1)", "msg_brodcast_login_failed_dialg(not json)"}},
            {"no message",
             200,
             R"({"errorcode":3})",
             {"stop loading", "GetErrorString(3)", kAsk,
              "LoginFrame_LoginGameFailed_WithErrorStr(T:LoginGameServerFailed)"}},
            {"empty message", 200, R"({"errorcode":8})", {"stop loading", "GetErrorString(8)"}},
        },
        "/game", [&] { account->LoginGameServer("S1"); },
        &CHttpLoginAndRegist::RequestLoginGameCompleted);
    // Runs the "not JSON" case again, this time for its log lines, which ExpectAnswers does not
    // look at.
    Reply("/game", 200, "<html>hash=G1</html>");
    Exchange exchange = Drive([&] { account->LoginGameServer("S1"); });
    // The parse failure is logged by size: "<html>hash=G1</html>" is 6 + 7 + 7 = 20 bytes, so the
    // line does not show the hash inside the body. The code -1 follows directly, and that number
    // is then looked up in messages like any code from the server.
    EXPECT_NE(exchange.answeredLog.find("[mobrel] parse json failed: (20 bytes)\n"
                                        "[qvr]returncode is -1\n"),
              std::string::npos)
        << exchange.answeredLog;
    // The reason is the text from messages[-1]. The spelling of the line is part of the match.
    EXPECT_NE(exchange.answeredLog.find("[qvr]Login in game faild, the reason is not json\n"),
              std::string::npos);
}

TEST_F(AccountLoginTest, QuickRegistrationOpensTheRegistrationDialog) {
    Exchange sent = Drive([&] { account->GetAvailableUserName(); });
    // The whole list is compared, so quick registration asks for the login address again and,
    // unlike the login, starts no loading.
    EXPECT_EQ(sent.sent, Trace{"G_GetConfig(loginsvraddres)"});
    // There is no user yet, so the signature covers nothing but the time and the signing key.
    EXPECT_EQ(Targets(), Trace{"/account?a=quickreg&time=" + kTime +
                               "&key=" + OpenSslMd5(kTime + kSigningKey)});
    EXPECT_NE(sent.sentLog.find("[qvr]httpGet:" + server.url("/account") +
                                "?a=quickreg&time=" + kTime + "&key=***\n"),
              std::string::npos)
        << sent.sentLog;
    // The first argument is the proposed name. Every failure opens the dialog with nil there and
    // reports no error text, so the player can still type a name.
    const char kNone[] = "Create_Login_Layer(nil,nil,true)";
    // An answer that parses but has no uname passes an empty string, which a script can tell from
    // the nil of the failures. The body without braces counts as unreadable even though it
    // contains the word uname.
    ExpectAnswers(
        {
            {"no response", 0, "", {kNone}, true},
            {"not succeeded", 500, R"({"uname":"x"})", {kNone}},
            {"empty body", 200, "", {kNone}},
            {"unreadable", 200, "uname", {kNone}},
            {"without uname", 200, "{}", {"Create_Login_Layer(,nil,true)"}},
            {"with uname", 200, R"({"uname":"free01"})", {"Create_Login_Layer(free01,nil,true)"}},
        },
        "/account", [&] { account->GetAvailableUserName(); },
        &CHttpLoginAndRegist::RequestAvaiableUserNameCompleted);
}

// The publisher's API: Lua composes the token URL; "error" 0 is success.
TEST_F(AccountLoginTest, TheApiLoginAnswerLeadsToItsCalls) {
    // The token URL already has its query, user and password included, and must be requested as
    // the script returns it.
    Lua("platform = 'api'; token_url = '" + server.url("/api?user=ann&pwd=x") + "'");
    Exchange sent = Drive([&] { account->Login("ann", "pw", false); });
    // The script receives the digest instead of the typed password, plus the word for the action.
    // The six address predicates are missing here because the API branch is taken before they
    // would be asked.
    EXPECT_EQ(sent.sent,
              (Trace{"UDK_Get_HashCode(ann)", "G_GetConfig(appid)", "G_IsTamvoroApiPlatform()",
                     "G_GetLoginTokenURL(ann," + OpenSslMd5("pw") + ",login)", "start loading"}));
    // The query was composed by the script, yet the value of pwd is still replaced in the log;
    // user stays readable.
    EXPECT_NE(sent.sentLog.find("[qvr]httpGetApi\n[qvr]httpGet:" + server.url("/api") +
                                "?user=ann&pwd=***\n"),
              std::string::npos)
        << sent.sentLog;
    // Adds one entry to the table from SetUp instead of replacing it, so code 8 keeps its empty
    // text for the "empty message" row.
    Lua("messages[5] = 'banned'");
    Trace connect = {"LoginFrame_stop_loading()", kAskConnect, kConnectFailed, "stop loading"};
    // The code must be a JSON number: the quoted "0" counts as unreadable. An empty or unreadable
    // body just stops the loading, and for codes the loading stops last, whereas the account
    // answers with a code stop it first.
    ExpectAnswers(
        {
            {"no response", 0, "", connect, true},
            {"not succeeded", 500, R"({"error":0})", connect},
            {"empty body", 200, "", {"stop loading"}},
            {"unreadable", 200, R"({"error":"0"})", {"stop loading"}},
            {"message",
             200,
             R"({"error":5})",
             {"GetErrorString_HLSBZ(5)", "g_set_process_finish()",
              "msg_confirm_dialog_regist_and_login(banned)", "stop loading"}},
            {"empty message", 200, R"({"error":8})", {"GetErrorString_HLSBZ(8)", "stop loading"}},
            {"no message", 200, R"({"error":9})", {"GetErrorString_HLSBZ(9)", "stop loading"}},
            {"success",
             200,
             R"({"error":0,"access_token":"AT","uid":"U2","guest":"0"})",
             {"stop loading", "UDK_Set_Hashcode(AT,U2)", "LoginFrame_LoginSuccess()"}},
        },
        "/api", [&] { account->Login("ann", "pw", false); },
        &CHttpLoginAndRegist::RequestLoginRegApiCompleted);
    EXPECT_EQ(account->GetUID(), "U2");
    EXPECT_EQ(account->GetGuest(), "0");
}

// With the start-game flag the API login goes on through G_GetLoginURL to
// the common completion and from there to the game server.
TEST_F(AccountLoginTest, AnApiLoginThatStartsTheGameRunsTheWholeChain) {
    // Two of the three addresses of the chain come from the scripts, the token URL for the API and
    // the login URL for the common request.
    Lua("platform = 'api'; token_url = '" + server.url("/api") + "'; login_url = '" +
        server.url("/common") + "'");
    // Each answer has its own ids, U2 with AT here and U3 with G3 next, so the checks below can
    // tell which answer a later step took its values from.
    Reply("/api", 200, R"({"error":0,"access_token":"AT","uid":"U2","guest":"0"})");
    Reply("/common", 200, R"({"guid":"G3","errorcode":1,"platform":"P3","uid":"U3"})");
    Reply("/game", 200, R"({"errorcode":1})");
    Exchange exchange = Drive([&] { account->LoginMD5("ann", "digest", true); });
    // The two completions run in opposite order: the API one sets the hashcode before
    // LoginFrame_LoginSuccess, the common one after it. G_GetLoginURL gets two arguments here, the
    // access token and the signing key, while LoginCommon passes the uid as well.
    EXPECT_EQ(exchange.answered,
              (Trace{"stop loading", "UDK_Set_Hashcode(AT,U2)", "LoginFrame_LoginSuccess()",
                     "G_Get_CurServerName()", "start loading",
                     std::string("G_GetLoginURL(AT,") + kSigningKey + ")", "start loading",
                     "G_Platform_LoginValue({errorcode=1,guid=G3,platform=P3,uid=U3})",
                     "LoginFrame_LoginSuccess()", "UDK_Set_Hashcode(G3,U3)",
                     "LoginFrame_OpenLoginSuc_Brodcast_Dlg()"}));
    Trace targets = Targets();
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(PathOf(targets[2]), "/game");
    // The game server must see U3 and G3 from the common answer. U2 or AT would mean that the
    // values of the API answer had not been replaced.
    EXPECT_NE(targets[2].find("&server=S1&user=U3&hash=G3&"), std::string::npos) << targets[2];
}

TEST_F(AccountLoginTest, TheGuestAnswerHandsTheTokenGuestAndBindToTheScripts) {
    Lua("platform = 'api'; token_url = '" + server.url("/api") + "'");
    Reply("/api", 200, R"({"error":0,"access_token":"AT","uid":"U","guest":"1","bind_uname":"B"})");
    // The start-game flag is true, yet the trace below ends with G_SetGuestReturn: the guest
    // answer sends no further request and makes no LoginFrame_LoginSuccess call, leaving the next
    // step to the scripts.
    Exchange exchange = Drive([&] { account->LoginGuestMD5("g", "d", true); });
    EXPECT_EQ(exchange.sent.back(), "start loading");
    EXPECT_NE(exchange.sentLog.find("[qvr]httpGetApiGuest\n[qvr]Guest:" + server.url("/api")),
              std::string::npos);
    // The arguments are access_token, guest and bind_uname of the answer, in this order.
    EXPECT_EQ(exchange.answered,
              (Trace{"stop loading", "UDK_Set_Hashcode(AT,U)", "G_SetGuestReturn(AT,1,B)"}));
    EXPECT_EQ(account->GetBind(), "B");
    EXPECT_EQ(account->GetGuest(), "1");
    EXPECT_EQ(TraceOfCall([&] { account->RequestLoginRegApiGuestCompleted(nullptr, nullptr); }),
              (Trace{"LoginFrame_stop_loading()", kAskConnect, kConnectFailed, "stop loading"}));
}

TEST_F(AccountLoginTest, WithoutATokenUrlNothingIsSent) {
    Lua("platform = 'api'; token_url = nil");
    Exchange exchange = Drive([&] { account->Login("ann", "pw", true); });
    EXPECT_NE(exchange.sentLog.find("[qvr]pURLStr is null\n"), std::string::npos);
    // The last call is the question for the URL. No "start loading" follows it, so no loading is
    // left running by a login that never reaches the network.
    EXPECT_EQ(exchange.sent.back(), "G_GetLoginTokenURL(ann," + OpenSslMd5("pw") + ",login)");
    EXPECT_TRUE(Targets().empty());
}

// The generic platform login: Lua composes the URL, the common completion
// reads the answer.
TEST_F(AccountLoginTest, TheCommonPlatformAnswerLeadsToItsCalls) {
    Lua("login_url = '" + server.url("/common?uid=u1&token=tok") + "'; messages[6] = 'locked'");
    // The success row goes on to the game server, so /game needs an answer too or its trace would
    // end in a game-server failure.
    Reply("/game", 200, R"({"errorcode":1})");
    auto login = [&] { account->LoginCommon("u1", "name1", "tok", "acct"); };
    Exchange sent = Drive(login);
    // Only uid, token and signing key are handed to the script; name and account are not. The
    // server name is asked first because the login does not go on without it.
    EXPECT_EQ(sent.sent,
              (Trace{"G_Get_CurServerName()",
                     std::string("G_GetLoginURL(u1,tok,") + kSigningKey + ")", "start loading"}));
    EXPECT_NE(sent.sentLog.find("[qvr]httpGet:" + server.url("/common") + "?uid=u1&token=***\n"),
              std::string::npos)
        << sent.sentLog;
    // The second argument becomes the user name here. When the server name is missing the account,
    // the fourth argument, is what remains, as CommonLoginsStopWithoutServerNameOrUrl shows.
    EXPECT_EQ(account->GetUserName(), "name1");
    EXPECT_EQ(account->GetPassword(), "default");
    // G_Platform_LoginValue receives the text, whole-number and boolean fields of the answer; the
    // fractional rate 0.5 is left out. A missing response makes no call at all, and 100104 asks
    // the platform to log in again instead of reporting an error.
    ExpectAnswers(
        {
            {"no response", 0, "", {}, true},
            {"not succeeded",
             500,
             R"({"errorcode":1})",
             {kAskConnect, kPlatformFailed, "stop loading"}},
            {"empty body", 200, "", {"stop loading", kAskConnect, kPlatformFailed}},
            {"unreadable", 200, "[]", {"stop loading", kAskConnect, kPlatformFailed}},
            {"success",
             200,
             R"({"guid":"G4","errorcode":1,"uid":"U4","vip":true,"gold":-5,"rate":0.5})",
             {"G_Platform_LoginValue({errorcode=1,gold=-5,guid=G4,uid=U4,vip=true})",
              "LoginFrame_LoginSuccess()", "UDK_Set_Hashcode(G4,U4)",
              "LoginFrame_OpenLoginSuc_Brodcast_Dlg()"}},
            {"re-login", 200, R"({"errorcode":100104})", {"G_Platform_Re_Login()", "stop loading"}},
            {"message",
             200,
             R"({"errorcode":6})",
             {"GetErrorString(6)", "stop loading", "LoginFrame_LoginFailed_WithErrorStr(locked)"}},
            {"empty message", 200, R"({"errorcode":8})", {"GetErrorString(8)"}},
            {"no message",
             200,
             R"({"errorcode":9})",
             {"GetErrorString(9)", "stop loading", kAskConnect, kPlatformFailed}},
        },
        "/common", login, &CHttpLoginAndRegist::RequestCommonLoginCompleted);
}

TEST_F(AccountLoginTest, CommonLoginsStopWithoutServerNameOrUrl) {
    Lua("server_name = nil");
    Exchange exchange = Drive([&] { account->LoginCommon("u1", "n", "t", "acct"); });
    // The list ends after the server name: without one the login stops before asking for a URL.
    EXPECT_EQ(exchange.sent, Trace{"G_Get_CurServerName()"});
    EXPECT_NE(exchange.sentLog.find("[qvr]pServerNameStr is null\n"), std::string::npos);
    EXPECT_EQ(account->GetUserName(), "acct");
    // The server name is put back so that the second login gets past that check and stops at the
    // missing URL instead.
    Lua("server_name = 'S1'; login_url = nil");
    exchange = Drive([&] { account->LoginCommonEx({"u", "n", "x", "acct", "extra"}); });
    // The extended form passes all five texts on to its own script function and, unlike
    // G_GetLoginURL, no signing key.
    EXPECT_EQ(exchange.sent,
              (Trace{"G_Get_CurServerName()", "G_GetLoginURL_EX(u,n,x,acct,extra)"}));
    EXPECT_NE(exchange.sentLog.find("[qvr]pURLStr is null\n"), std::string::npos);
    // The uid is recorded before the URL is known, so it changes even though nothing is sent.
    EXPECT_EQ(account->GetUID(), "u");
    EXPECT_TRUE(Targets().empty());
}

TEST_F(AccountLoginTest, LoginCommonExWithThreeTextsSendsNothing) {
    Exchange exchange = Drive([&] { account->LoginCommonEx({"u", "n", "x"}); });
    // An empty list shows that the number of texts is checked before any script is asked.
    EXPECT_EQ(exchange.sent, Trace{});
    // The log is compared as a whole, so this must be its single line. Three texts are too few;
    // the five of the test above are enough.
    EXPECT_EQ(exchange.sentLog, "[qvr] LoginCommonEx argAccount is less then 4\n");
    EXPECT_TRUE(Targets().empty());
}

TEST_F(AccountLoginTest, ReportRequestsSendWhatTheScriptsCompose) {
    Lua("report_url = '" + server.url("/report?id=7&key=K") + "'");
    // All three requests run within one Drive, so their targets are collected together and
    // compared as three equal entries.
    Drive([&] {
        account->TamvoroGuestBind();
        account->RequestJFQinfo();
        account->TamvoroCanalSave();
    });
    // The script's URL goes out unchanged, its id and key included; nothing is added or signed on
    // the way.
    EXPECT_EQ(Targets(), Trace(3, "/report?id=7&key=K"));
    Lua("report_url = nil");
    Exchange none = Drive([&] { account->TamvoroGuestBind(); });
    // Without a URL the operation ends after the question and reports no failure to the scripts.
    EXPECT_EQ(none.sent, Trace{"G_getTamvoroGuestBind()"});
    EXPECT_TRUE(Targets().empty());
}

} // namespace
