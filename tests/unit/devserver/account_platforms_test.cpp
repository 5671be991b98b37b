// Logins through channels and the publisher's API against the real
// program: the JY, YD and TBT forms, the generic platform login the
// scripts compose, 360's code, user and refresh requests with their
// tokens, and the API's token login followed by its game login.

#include <gtest/gtest.h>

#include <regex>

#include "tests/unit/devserver/AccountClient.h"

namespace devserver_test {
namespace {

class PlatformLogin : public ::testing::Test {
protected:
    Answer send(const std::string& query) const { return client.get(query); }
    // A game-server login with what an account answer gave.
    int gameLogin(const Answer& account) const {
        return send(
                   serverQuery(account.text("platform"), account.text("uid"), account.text("guid")))
            .errorcode();
    }
    Answer token360(const std::string& code) const {
        return send(fillForm(kGetTokenForm, "appkey", code));
    }
    std::string platformQuery(const std::string& platform, const std::string& uid,
                              const std::string& token) const {
        return fillForm(kPlatformForm, platform, uid, token, sign({platform, uid, token}));
    }

    mobrel_test::TempDir dir;
    AccountServerProcess server{dir, dir.file("data")};
    AccountClient client{server.accountPort()};
};

// Each channel's form logs its user in as the channel's account and leads
// to the game-server login; the channel's session or token is taken on
// its word, but the signature is checked.
TEST_F(PlatformLogin, ChannelFormsLogInTheChannelsUsers) {
    const std::string time = now();
    struct Case {
        const char* platform;
        std::string signedQuery;
        std::string forgedQuery;
        std::string emptyTokenQuery;
    };
    const Case cases[] = {
        {"jy", fillForm(kJyForm, "", "u-1", "session", sign({"u-1", "session"})),
         fillForm(kJyForm, "", "u-1", "session", sign({"u-1", "sessioN"})),
         fillForm(kJyForm, "", "u-1", "", sign({"u-1", ""}))},
        {"yd", fillForm(kYdForm, "", "0", "u-1", "tok", sign({"0", "u-1", "tok"})),
         fillForm(kYdForm, "", "1", "u-1", "tok", sign({"0", "u-1", "tok"})),
         fillForm(kYdForm, "", "0", "u-1", "", sign({"0", "u-1", ""}))},
        {"tbt", fillForm(kTbtForm, "", "u-1", "tok", time, sign({"u-1", time})),
         fillForm(kTbtForm, "", "u-2", "tok", time, sign({"u-1", time})),
         fillForm(kTbtForm, "", "u-1", "", time, sign({"u-1", time}))},
    };
    for (const Case& c : cases) {
        Answer login = send(c.signedQuery);
        EXPECT_EQ(login.errorcode(), 1) << c.platform << ": " << login.body;
        EXPECT_EQ(login.text("platform"), c.platform);
        EXPECT_EQ(login.text("uid"), "u-1");
        EXPECT_EQ(gameLogin(login), 1) << c.platform;
        EXPECT_EQ(send(c.forgedQuery).errorcode(), 3) << c.platform;
        EXPECT_EQ(send(c.emptyTokenQuery).errorcode(), 2) << c.platform;
    }
    EXPECT_NE(server.err().find("account request: login yd user \"u-1\" -> 1\n"), std::string::npos)
        << server.err();
}

// TBT's time is signed and must be near the server's clock.
TEST_F(PlatformLogin, TbtTimeOutsideTheWindowIsRefused) {
    const std::string old = std::to_string(std::stol(now()) - 1000);
    EXPECT_EQ(send(fillForm(kTbtForm, "", "u-1", "tok", old, sign({"u-1", old}))).errorcode(), 8);
}

// The generic platform login, signed, for any channel but the platforms
// whose accounts have passwords; its unsigned twin takes further values.
TEST_F(PlatformLogin, GenericPlatformLoginServesAnyChannel) {
    Answer login = send(platformQuery("91", "9100", "nd-token"));
    EXPECT_EQ(login.errorcode(), 1) << login.body;
    EXPECT_EQ(login.text("platform"), "91");
    EXPECT_EQ(login.text("uid"), "9100");
    EXPECT_EQ(gameLogin(login), 1);

    EXPECT_EQ(send(fillForm(kPlatformForm, "91", "9100", "nd-token", sign({"91", "9100", "x"})))
                  .errorcode(),
              3);
    for (const char* platform : {"account", "api"})
        EXPECT_EQ(send(platformQuery(platform, "9100", "t")).errorcode(), 2) << platform;
    EXPECT_EQ(send(platformQuery("91", "9100", "")).errorcode(), 2);

    Answer ex = send(fillForm(kPlatformExForm, "pp", "77", "pp-token") + "&user=Pat&extra=1");
    EXPECT_EQ(ex.errorcode(), 1) << ex.body;
    EXPECT_EQ(ex.text("platform"), "pp");
    EXPECT_EQ(gameLogin(ex), 1);
}

// 360: a code gives a token, the token the player (the same player for the
// same code), and the platform login takes that token for that player only.
TEST_F(PlatformLogin, Login360GoesFromCodeToTokenToPlayer) {
    Answer token = token360("code-1");
    EXPECT_EQ(token.errorcode(), 1) << token.body;
    EXPECT_TRUE(std::regex_match(token.text("access_token"), std::regex("[0-9a-f]{32}")));
    EXPECT_EQ(token.json["expires_in"].asInt(), 3600);
    std::string access = token.text("access_token");

    Answer user = send(fillForm(kGetUserForm, "appkey", access));
    EXPECT_EQ(user.errorcode(), 1) << user.body;
    std::string id = user.text("id");
    EXPECT_TRUE(std::regex_match(id, std::regex("360_[0-9a-f]{12}"))) << id;
    EXPECT_EQ(user.text("name"), id);
    EXPECT_EQ(id.find("code"), std::string::npos);

    Answer again = send(fillForm(kGetUserForm, "appkey", token360("code-1").text("access_token")));
    EXPECT_EQ(again.text("id"), id);
    EXPECT_NE(
        send(fillForm(kGetUserForm, "appkey", token360("code-2").text("access_token"))).text("id"),
        id);

    Answer login = send(platformQuery("360", id, access));
    EXPECT_EQ(login.errorcode(), 1) << login.body;
    EXPECT_EQ(login.text("uid"), id);
    EXPECT_EQ(gameLogin(login), 1);
    EXPECT_EQ(send(platformQuery("360", "360_000000000000", access)).errorcode(), 100104);
    EXPECT_EQ(send(platformQuery("360", id, std::string(32, 'f'))).errorcode(), 100104);
    EXPECT_EQ(send(fillForm(kGetUserForm, "appkey", std::string(32, 'f'))).errorcode(), 100104);
    EXPECT_EQ(token360("").errorcode(), 2);
}

// A refresh gives a new token in place of the old one, which stops working.
TEST_F(PlatformLogin, RefreshReplacesThe360Token) {
    std::string old = token360("code-3").text("access_token");
    std::string id = send(fillForm(kGetUserForm, "appkey", old)).text("id");
    Answer refreshed = send(fillForm(kRefreshForm, "appkey", old));
    EXPECT_EQ(refreshed.errorcode(), 1) << refreshed.body;
    std::string fresh = refreshed.text("access_token");
    EXPECT_NE(fresh, old);
    EXPECT_EQ(refreshed.json["expires_in"].asInt(), 3600);
    EXPECT_EQ(send(fillForm(kGetUserForm, "appkey", fresh)).text("id"), id);
    EXPECT_EQ(send(fillForm(kGetUserForm, "appkey", old)).errorcode(), 100104);
    EXPECT_EQ(send(fillForm(kRefreshForm, "appkey", old)).errorcode(), 100104);
}

// With --token-lifetime 0 every token has expired when it is given: it is
// no good for the player or the login, and can still be refreshed.
TEST(PlatformTokenLifetime, ExpiredTokensAskForARelogin) {
    mobrel_test::TempDir dir;
    AccountServerProcess server(dir, dir.file("data"), {"--token-lifetime", "0"});
    AccountClient client(server.accountPort());
    Answer token = client.get(fillForm(kGetTokenForm, "appkey", "code-4"));
    EXPECT_EQ(token.json["expires_in"].asInt(), 0) << token.body;
    std::string access = token.text("access_token");
    EXPECT_EQ(client.get(fillForm(kGetUserForm, "appkey", access)).errorcode(), 100104);
    Answer refreshed = client.get(fillForm(kRefreshForm, "appkey", access));
    EXPECT_EQ(refreshed.errorcode(), 1) << refreshed.body;

    Answer api = client.get(fillForm(kApiTokenForm, "reg", "ann", md5Hex("pw")));
    std::string apiToken = api.text("access_token");
    EXPECT_EQ(client.get(fillForm(kApiLoginForm, apiToken, sign({apiToken}))).errorcode(), 100104);
}

// The API: a token login (reg, login, guest) answers "error" 0 and a token;
// its game login, signed, turns the token into the account answer.
TEST_F(PlatformLogin, ApiTokenLoginThenGameLogin) {
    const std::string pwd = md5Hex("api pw");
    Answer reg = send(fillForm(kApiTokenForm, "reg", "ann", pwd));
    EXPECT_EQ(reg.json["error"].asInt(), 0) << reg.body;
    EXPECT_FALSE(reg.json.isMember("errorcode"));
    EXPECT_EQ(reg.text("uid"), "ann");
    EXPECT_EQ(reg.json["guest"].asInt(), 0);
    EXPECT_FALSE(reg.json.isMember("bind_uname"));
    EXPECT_EQ(send(fillForm(kApiTokenForm, "reg", "ann", pwd)).json["error"].asInt(), 6);
    EXPECT_EQ(send(fillForm(kApiTokenForm, "login", "ann", md5Hex("no"))).json["error"].asInt(), 5);
    EXPECT_EQ(send(fillForm(kApiTokenForm, "login", "bob", pwd)).json["error"].asInt(), 4);
    EXPECT_EQ(send(fillForm(kApiTokenForm, "bind", "ann", pwd)).json["error"].asInt(), 2);
    // The API's accounts are its own: the account platform has no "ann".
    EXPECT_EQ(send(logonQuery("login", "ann", pwd)).errorcode(), 4);

    Answer login = send(fillForm(kApiTokenForm, "login", "ann", pwd));
    EXPECT_EQ(login.json["error"].asInt(), 0) << login.body;
    std::string token = login.text("access_token");
    Answer game = send(fillForm(kApiLoginForm, token, sign({token})));
    EXPECT_EQ(game.errorcode(), 1) << game.body;
    EXPECT_EQ(game.text("platform"), "api");
    EXPECT_EQ(game.text("uid"), "ann");
    EXPECT_EQ(gameLogin(game), 1);
    EXPECT_EQ(send(fillForm(kApiLoginForm, token, sign({token + "x"}))).errorcode(), 3);
    EXPECT_EQ(send(fillForm(kApiLoginForm, std::string(32, 'e'), sign({std::string(32, 'e')})))
                  .errorcode(),
              100104);
    std::string other = token360("code-5").text("access_token");
    EXPECT_EQ(send(fillForm(kApiLoginForm, other, sign({other}))).errorcode(), 100104);
}

// An API guest is made by its first token login and says so.
TEST_F(PlatformLogin, ApiGuestIsMarkedAsGuest) {
    const std::string pwd = md5Hex("device secret");
    for (int round = 0; round < 2; ++round) {
        Answer guest = send(fillForm(kApiTokenForm, "guest", "dev-7", pwd));
        EXPECT_EQ(guest.json["error"].asInt(), 0) << guest.body;
        EXPECT_EQ(guest.json["guest"].asInt(), 1);
        EXPECT_EQ(guest.text("uid"), "dev-7");
        EXPECT_TRUE(guest.json.isMember("bind_uname"));
        EXPECT_EQ(guest.text("bind_uname"), "");
    }
    EXPECT_EQ(send(fillForm(kApiTokenForm, "guest", "dev-7", md5Hex("x"))).json["error"].asInt(),
              5);
}

} // namespace
} // namespace devserver_test
