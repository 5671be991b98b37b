// The account server's own forms against the real program: registration,
// login and guest login, quick registration and the game-server login,
// their signatures and times, user names through percent-encoding, and
// requests that are malformed.

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <regex>

#include "tests/unit/devserver/AccountClient.h"

namespace devserver_test {
namespace {

std::string upperCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

class AccountLogin : public ::testing::Test {
protected:
    Answer send(const std::string& query) const { return client.get(query); }
    Answer registered(const std::string& user, const std::string& pwd) const {
        Answer answer = send(logonQuery("reg", user, pwd));
        EXPECT_EQ(answer.errorcode(), 1) << answer.body;
        return answer;
    }

    mobrel_test::TempDir dir;
    AccountServerProcess server{dir, dir.file("data")};
    AccountClient client{server.accountPort()};
    const std::string pwd = md5Hex("open sesame");
};

// A registration answers the account: a fresh hashcode, the platform and
// the name as uid. The right password logs in (with a new hashcode), the
// wrong one does not, and neither does a name nobody registered.
TEST_F(AccountLogin, RegisteredUserLogsInWithTheRightPasswordOnly) {
    Answer reg = registered("alice", pwd);
    EXPECT_EQ(reg.status, 200);
    EXPECT_TRUE(std::regex_match(reg.text("guid"), std::regex("[0-9a-f]{32}"))) << reg.body;
    EXPECT_EQ(reg.text("platform"), "account");
    EXPECT_EQ(reg.text("uid"), "alice");

    Answer login = send(logonQuery("login", "alice", pwd));
    EXPECT_EQ(login.errorcode(), 1) << login.body;
    EXPECT_EQ(login.text("uid"), "alice");
    EXPECT_NE(login.text("guid"), reg.text("guid"));

    EXPECT_EQ(send(logonQuery("login", "alice", md5Hex("open sesame!"))).errorcode(), 5);
    EXPECT_EQ(send(logonQuery("login", "bob", pwd)).errorcode(), 4);
}

// A name is registered once, whatever the password.
TEST_F(AccountLogin, DuplicateRegistrationIsRefused) {
    registered("carol", pwd);
    Answer again = send(logonQuery("reg", "carol", md5Hex("other")));
    EXPECT_EQ(again.errorcode(), 6) << again.body;
    EXPECT_FALSE(again.json.isMember("guid"));
    EXPECT_EQ(send(logonQuery("login", "carol", pwd)).errorcode(), 1);
}

// A guest is registered by its first login and must bring the same
// password after that.
TEST_F(AccountLogin, GuestLoginRegistersThenChecksThePassword) {
    Answer first = send(logonQuery("guest", "device-42", pwd));
    EXPECT_EQ(first.errorcode(), 1) << first.body;
    EXPECT_EQ(first.text("uid"), "device-42");
    EXPECT_EQ(send(logonQuery("guest", "device-42", pwd)).errorcode(), 1);
    EXPECT_EQ(send(logonQuery("guest", "device-42", md5Hex("x"))).errorcode(), 5);
    EXPECT_EQ(send(logonQuery("reg", "device-42", pwd)).errorcode(), 6);
}

// Any change to a signed value, another key, or a key left out of the
// input is a bad signature; unsigned parameters may change freely.
TEST_F(AccountLogin, BadSignaturesAreRefused) {
    registered("dave", pwd);
    // A signature with a hex letter in it, so that upper-casing changes it.
    std::string time = now();
    while (sign({"dave", pwd, time}).find_first_of("abcdef") == std::string::npos)
        time = std::to_string(std::stol(time) - 1);
    const std::string good = sign({"dave", pwd, time});
    struct Case {
        const char* what;
        std::string query;
        int errorcode;
    };
    const Case cases[] = {
        {"as signed", fillForm(kLogonForm, "login", "", "1", "dave", pwd, time, good), 1},
        {"another hashcode and appid",
         fillForm(kLogonForm, "login", "x", "9", "dave", pwd, time, good), 1},
        {"user changed", fillForm(kLogonForm, "login", "", "1", "davE", pwd, time, good), 3},
        {"pwd changed", fillForm(kLogonForm, "login", "", "1", "dave", pwd + "0", time, good), 3},
        {"time changed",
         fillForm(kLogonForm, "login", "", "1", "dave", pwd, std::to_string(std::stol(time) - 1),
                  good),
         3},
        {"another key",
         fillForm(kLogonForm, "login", "", "1", "dave", pwd, time,
                  sign({"dave", pwd, time}, "Zm7rT2xK9vLp4WcZ8nHs3JdB6fYa1GeU")),
         3},
        {"no key in the input",
         fillForm(kLogonForm, "login", "", "1", "dave", pwd, time, md5Hex("dave" + pwd + time)), 3},
        {"upper-case digits",
         fillForm(kLogonForm, "login", "", "1", "dave", pwd, time, upperCase(good)), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(send(c.query).errorcode(), c.errorcode) << c.what;
}

// The signed time must be within the window (300 s) of the server's clock.
TEST_F(AccountLogin, SignedTimeOutsideTheWindowIsRefused) {
    registered("erin", pwd);
    long clock = std::stol(now());
    for (long offset : {-3600L, -400L, 400L})
        EXPECT_EQ(
            send(logonQuery("login", "erin", pwd, std::to_string(clock + offset))).errorcode(), 8)
            << offset;
    EXPECT_EQ(send(logonQuery("login", "erin", pwd, std::to_string(clock - 200))).errorcode(), 1);
    EXPECT_EQ(send(fillForm(kQuickregForm, "0", sign({"0"}))).errorcode(), 8);
}

// --time-window 0 takes any time, as a client with a clock of its own needs.
TEST(AccountTimeWindow, ZeroTakesAnyTime) {
    mobrel_test::TempDir dir;
    AccountServerProcess server(dir, dir.file("data"), {"--time-window", "0"});
    AccountClient client(server.accountPort());
    EXPECT_EQ(client.get(logonQuery("reg", "frank", md5Hex("p"), "1000000000")).errorcode(), 1);
    EXPECT_EQ(client.get(fillForm(kQuickregForm, "-5", sign({"-5"}))).errorcode(), 1);
}

// Quick registration proposes a name that is free, and it can be taken.
TEST_F(AccountLogin, QuickRegistrationProposesAFreeName) {
    const std::string time = now();
    Answer answer = send(fillForm(kQuickregForm, time, sign({time})));
    EXPECT_EQ(answer.errorcode(), 1) << answer.body;
    std::string name = answer.text("uname");
    EXPECT_TRUE(std::regex_match(name, std::regex("player[0-9]{6}"))) << name;
    registered(name, pwd);
    EXPECT_EQ(send(fillForm(kQuickregForm, time, sign({time + "0"}))).errorcode(), 3);
}

// The game-server login takes the hashcode the last login gave that
// account, on its platform, and nothing else.
TEST_F(AccountLogin, GameServerLoginTakesTheLastHashcodeOnly) {
    std::string first = registered("gina", pwd).text("guid");
    EXPECT_EQ(send(serverQuery("account", "gina", first)).errorcode(), 1);
    EXPECT_EQ(send(serverQuery("account", "gina", first)).body, "{\"errorcode\":1}");

    std::string second = send(logonQuery("login", "gina", pwd)).text("guid");
    EXPECT_EQ(send(serverQuery("account", "gina", first)).errorcode(), 9);
    EXPECT_EQ(send(serverQuery("account", "gina", second)).errorcode(), 1);

    std::string wrong = second;
    wrong[0] = wrong[0] == '0' ? '1' : '0';
    EXPECT_EQ(send(serverQuery("account", "gina", wrong)).errorcode(), 9);
    EXPECT_EQ(send(serverQuery("account", "gina", "")).errorcode(), 9);
    EXPECT_EQ(send(serverQuery("jy", "gina", second)).errorcode(), 4);
    EXPECT_EQ(send(serverQuery("account", "nobody", second)).errorcode(), 4);
    const std::string unsignedHash = fillForm(kServerForm, "account", "dev 1", "gina", second,
                                              sign({"account", "dev 1", "gina", first}));
    EXPECT_EQ(send(unsignedHash).errorcode(), 3);
}

// Names travel percent-encoded: UTF-8 and the query's own characters come
// back as they went, and a raw "+" is a plus sign, not a space.
TEST_F(AccountLogin, UserNamesRoundTripThroughPercentEncoding) {
    for (const std::string name : {"名字", "a&b=c+d e", "100% sure", "say \"hi\"", "~x.y_z-"}) {
        Answer reg = send(logonQuery("reg", name, pwd));
        EXPECT_EQ(reg.errorcode(), 1) << name << ": " << reg.body;
        EXPECT_EQ(reg.text("uid"), name);
        Answer login = send(logonQuery("login", name, pwd));
        EXPECT_EQ(login.text("uid"), name);
        EXPECT_EQ(send(serverQuery("account", name, login.text("guid"))).errorcode(), 1) << name;
    }
    const std::string time = now();
    std::string rawPlus = "?a=login&hashcode=&appid=1&user=a%26b%3Dc+d%20e&pwd=" + pwd +
                          "&time=" + time + "&key=" + sign({"a&b=c+d e", pwd, time});
    EXPECT_EQ(send(rawPlus).errorcode(), 1);
    EXPECT_NE(server.err().find("account request: reg user \"名字\" -> 1\n"), std::string::npos)
        << server.err();
}

// A name must be 1 to 64 bytes of UTF-8 without control characters; a
// newline cannot reach the log as a line of its own.
TEST_F(AccountLogin, NamesThatAreNotAllowedAreRefused) {
    const std::string names[] = {"",         std::string(65, 'n'),
                                 "\xff",     "a\xc3",
                                 "\xc0\xaf", "\xed\xa0\x80",
                                 "\n",       "x\ny",
                                 "\x7f",     "\xc2\x85"};
    for (const std::string& name : names)
        EXPECT_EQ(send(logonQuery("reg", name, pwd)).errorcode(), 7) << encode(name);
    EXPECT_EQ(send(logonQuery("reg", std::string(64, 'n'), pwd)).errorcode(), 1);
    EXPECT_EQ(send(logonQuery("reg", "\xf0\x9f\x8e\xae", pwd)).errorcode(), 1);
    EXPECT_EQ(send(logonQuery("reg", "nopwd", "")).errorcode(), 2);
    EXPECT_EQ(server.err().find("\ny"), std::string::npos) << server.err();
}

// Whatever comes, the answer is a JSON object with an errorcode (and the
// same code as "error" for the API's reader when the action is not
// known), and the server goes on serving.
TEST_F(AccountLogin, MalformedRequestsAreAnsweredWithErrorCodes) {
    const std::string time = now();
    const std::string query = logonQuery("reg", "hank", pwd, time);
    const std::string cases[] = {
        "",
        "?",
        "?a=",
        "?a=nothing",
        "?a=reg",
        "?a=%zz",
        "?a=reg%2",
        "?=1&a=reg",
        query + "&user=hank",
        query.substr(0, query.find("&key=")),
        fillForm(kLogonForm, "reg", "", "1", "hank", pwd, "12x", sign({"hank", pwd, "12x"})),
        fillForm(kLogonForm, "reg", "", "1", "hank", pwd, "", sign({"hank", pwd, ""})),
        "?a=login&user=x&sessionid=1&usertoken=2",
        "?" + std::string(100, '&') + "a=reg",
    };
    for (const std::string& c : cases) {
        Answer answer = send(c);
        EXPECT_EQ(answer.status, 200) << c.substr(0, 80);
        EXPECT_EQ(answer.errorcode(), 2) << c.substr(0, 80) << ": " << answer.body;
    }
    Answer unknown = send("?a=nothing");
    EXPECT_EQ(unknown.json["error"].asInt(), 2) << unknown.body;
    std::string many = "?a=reg";
    for (int i = 0; i < 70; ++i)
        many += "&p" + std::to_string(i) + "=1";
    EXPECT_EQ(send(many).errorcode(), 2);
    EXPECT_EQ(send(query).errorcode(), 1);
}

// A request head too big for the HTTP layer gets an HTTP error or a closed
// connection, and at once: not after the server's 30 s idle time-out, which
// is past the client's 20 s. The server serves on, and stops cleanly (under
// AddressSanitizer: holding nothing of the connections it dropped).
TEST_F(AccountLogin, OversizedRequestsAreTurnedAwayAtOnce) {
    const std::string cases[] = {"?a=reg" + std::string(1000, '&'),
                                 "?a=reg" + std::string(5000, '&'),
                                 "?a=reg&user=" + std::string(40000, 'u')};
    for (const std::string& c : cases) {
        Answer answer = client.tryGet(c);
        EXPECT_NE(answer.result, CURLE_OPERATION_TIMEDOUT) << c.size();
        EXPECT_TRUE(answer.result != CURLE_OK || answer.status >= 400)
            << c.size() << ": " << answer.status;
    }
    EXPECT_EQ(send(logonQuery("reg", "jill", pwd)).errorcode(), 1);
    server.signal(SIGTERM);
    EXPECT_EQ(server.waitExit(), 0) << server.err();
}

// Only GET on "/" is served.
TEST_F(AccountLogin, OtherPathsAndMethodsAreRefused) {
    EXPECT_EQ(client.get(logonQuery("reg", "ivy", pwd), "login.php").status, 404);
    EXPECT_EQ(client.get(logonQuery("reg", "ivy", pwd), "", true).status, 405);
    EXPECT_EQ(send(logonQuery("login", "ivy", pwd)).errorcode(), 4);
}

} // namespace
} // namespace devserver_test
