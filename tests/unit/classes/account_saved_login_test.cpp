// Logging in with an account saved on this device against a real HTTP
// server: the request is the one Login would send for the saved name and
// password, and a position without a readable account sends nothing. This
// program has no JVM, so the device has no key: a saved password it can read
// is a plain one an earlier version stored, and every protected value is one
// that cannot be read here (the round trip under a real key is played by the
// demo's saved-account case in tests/lua).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/PasswordProtection.h"
#include "tests/unit/classes/AccountTesting.h"

namespace {

using mobrel_test::Exchange;
using mobrel_test::kAccountNow;
using mobrel_test::kSigningKey;
using mobrel_test::OpenSslMd5;
using Trace = std::vector<std::string>;

const char kAnnPassword[] = "pa ss-of-ann";
const char kBobPassword[] = "pw-of-bob";

class AccountSavedLoginTest : public mobrel_test::AccountTest {
protected:
    static void Save(unsigned slot, const std::string& name, const std::string& stored) {
        eng::UserDefault* settings = eng::UserDefault::getInstance();
        settings->setStringForKey("username_" + std::to_string(slot), name);
        settings->setStringForKey("password_" + std::to_string(slot), stored);
    }

    // One whole login with a successful account answer and the game-server
    // login after it; the requests it sent go to targets.
    Exchange LoginThrough(const std::function<void()>& login, Trace& targets) {
        Reply("/account", 200, R"({"errorcode":1,"guid":"G1","uid":"77","platform":"p"})");
        Reply("/game", 200, R"({"errorcode":1})");
        Exchange exchange = Drive(login);
        targets = Targets();
        return exchange;
    }
};

// Slot 0 is free, so position 1 is slot 3: the request, the script calls
// and what the object keeps are those of Login with that account's name and
// password, which appears in no output.
TEST_F(AccountSavedLoginTest, ASavedAccountLogsInAsLoginWithItsPassword) {
    Save(1, "bob", kBobPassword);
    Save(3, "ann", kAnnPassword);
    Trace savedTargets;
    bool started = false;
    Exchange saved =
        LoginThrough([&] { started = account->LoginSavedAccount(1, true); }, savedTargets);
    EXPECT_TRUE(started);
    const std::string pwd = OpenSslMd5(kAnnPassword);
    const std::string time = std::to_string(kAccountNow);
    ASSERT_EQ(savedTargets.size(), 2u);
    EXPECT_EQ(savedTargets[0], "/account?a=login&hashcode=HC&appid=7654321&user=ann&pwd=" + pwd +
                                   "&time=" + time +
                                   "&key=" + OpenSslMd5("ann" + pwd + time + kSigningKey));
    EXPECT_EQ(account->GetUserName(), "ann");
    EXPECT_EQ(account->GetPassword(), pwd);
    EXPECT_TRUE(account->GetStartGameBtnClick());
    for (const std::string& log : {saved.sentLog, saved.answeredLog}) {
        EXPECT_EQ(log.find(kAnnPassword), std::string::npos) << log;
        EXPECT_EQ(log.find(pwd), std::string::npos) << log;
    }

    Trace loginTargets;
    Exchange login = LoginThrough([&] { account->Login("ann", kAnnPassword, true); }, loginTargets);
    EXPECT_EQ(savedTargets, loginTargets);
    EXPECT_EQ(saved.sent, login.sent);
    EXPECT_EQ(saved.answered, login.answered);
}

// The start-game flag is the caller's, as for Login.
TEST_F(AccountSavedLoginTest, TheStartGameFlagIsTheCallers) {
    Save(0, "bob", kBobPassword);
    Reply("/account", 200, R"({"errorcode":1,"guid":"G1","uid":"77"})");
    Exchange exchange = Drive([&] { EXPECT_TRUE(account->LoginSavedAccount(0, false)); });
    EXPECT_FALSE(account->GetStartGameBtnClick());
    EXPECT_EQ(Targets().size(), 1u) << "no game-server login without the flag";
    EXPECT_EQ(exchange.answered.back(), "stop loading");
}

// A position without an account, or an account whose saved password does
// not read: one log line without the stored value, no script call, nothing
// sent, and false for the script.
TEST_F(AccountSavedLoginTest, APositionWithoutAReadableAccountSendsNothing) {
    const std::string corrupt = std::string(kPasswordMarker) + "bm90IGEgc2VhbGVkIHZhbHVl";
    const std::string kNoAccount = "[qvr]LoginSavedAccount: no saved account at position ";
    const std::string kUnreadable = "[qvr]LoginSavedAccount: the password saved for position ";
    const struct {
        const char* name;
        const char* savedName; // slot 0's account; "": none
        std::string stored;    // its saved password
        int64_t position;
        std::string line;
    } kCases[] = {
        {"nothing saved", "", "", 0, kNoAccount + "0"},
        {"past the list", "bob", kBobPassword, 1, kNoAccount + "1"},
        {"negative", "bob", kBobPassword, -1, kNoAccount + "-1"},
        // 2^32 would be position 0 once cut to 32 bits.
        {"wraps onto slot 0", "bob", kBobPassword, INT64_C(4294967296), kNoAccount + "4294967296"},
        {"protected value that does not read", "bob", corrupt, 0, kUnreadable + "0 cannot be read"},
        {"no password saved", "bob", "", 0, kUnreadable + "0 cannot be read"},
    };
    for (const auto& c : kCases) {
        Save(0, c.savedName, c.stored);
        bool started = true;
        Exchange exchange = Drive([&] { started = account->LoginSavedAccount(c.position, true); });
        EXPECT_FALSE(started) << c.name;
        EXPECT_EQ(exchange.sentLog, c.line + "\n") << c.name;
        EXPECT_EQ(exchange.sent, Trace{}) << c.name;
        EXPECT_EQ(exchange.answered, Trace{}) << c.name;
        EXPECT_EQ(Targets(), Trace{}) << c.name;
        EXPECT_FALSE(account->GetStartGameBtnClick()) << c.name;
        EXPECT_EQ(account->GetUserName(), "") << c.name;
    }
}

} // namespace
