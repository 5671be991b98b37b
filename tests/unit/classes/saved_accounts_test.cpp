// The saved-account list as the Java login dialog reads it, from the stored
// settings of a temporary writable directory. This program has no JVM, so
// the device has no key: protected values are listed with no password here
// (their round trip with the desktop's key is tested in tests/jni).

#include "Classes/SavedAccounts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/PasswordProtection.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "tests/support/TempDir.h"

namespace {

using Accounts = std::vector<std::pair<std::string, std::string>>;

class SavedAccountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::FileUtils::getInstance()->setWritablePath(dir.path()));
    }
    void TearDown() override {
        eng::UserDefault::destroyInstance();
        eng::FileUtils::destroyInstance();
    }

    static void Save(unsigned slot, const std::string& name, const std::string& password) {
        Set("username_" + std::to_string(slot), name);
        Set("password_" + std::to_string(slot), password);
    }
    static void Set(const std::string& key, const std::string& value) {
        eng::UserDefault::getInstance()->setStringForKey(key, value);
    }

    // The list through every query, checked to agree.
    static Accounts Listed() {
        Accounts listed;
        for (const CUserPwd& account : GetLastUserPwds())
            listed.emplace_back(account.GetName(), account.GetPassword());
        EXPECT_EQ(GetLastUserPwdsCount(), static_cast<int>(listed.size()));
        for (unsigned position = 0; position < listed.size(); ++position) {
            EXPECT_EQ(GetUsernameByID(position), listed[position].first) << position;
            EXPECT_EQ(GetPasswordByID(position), listed[position].second) << position;
        }
        EXPECT_EQ(GetUsernameByID(listed.size()), "");
        EXPECT_EQ(GetPasswordByID(listed.size()), "");
        return listed;
    }

    mobrel_test::TempDir dir;
};

TEST_F(SavedAccountsTest, NoSlotsNoAccounts) {
    EXPECT_EQ(Listed(), Accounts());
    EXPECT_EQ(GetUsernameByID(0), "");
    EXPECT_EQ(GetPasswordByID(UINT32_MAX), "");
}

// Positions are ranks among the occupied slots: a free slot leaves no gap.
TEST_F(SavedAccountsTest, AFreeSlotLeavesNoGap) {
    Save(0, "ann", "pw-ann");
    Save(2, "bob", "pw-bob");
    EXPECT_EQ(Listed(), (Accounts{{"ann", "pw-ann"}, {"bob", "pw-bob"}}));
    EXPECT_EQ(GetLastUserPwdsCount(), 2);
    EXPECT_EQ(GetUsernameByID(1), "bob");
    EXPECT_EQ(GetPasswordByID(1), "pw-bob");
}

// A slot is free when its name is empty or absent, whatever its password key
// holds; only slots 0 to 9 are read, in slot order.
TEST_F(SavedAccountsTest, OnlyNamedSlotsZeroToNineAreListed) {
    Save(9, "last", "pw-9");
    Save(3, "", "orphan password");
    Set("password_4", "no name at all");
    Save(10, "eleventh", "pw-10");
    Save(1, "first", "pw-1");
    EXPECT_EQ(Listed(), (Accounts{{"first", "pw-1"}, {"last", "pw-9"}}));
}

// Nothing is kept between queries: what the scripts change shows at once.
TEST_F(SavedAccountsTest, EveryQueryReadsTheSlotsAgain) {
    Save(5, "ann", "pw");
    EXPECT_EQ(GetLastUserPwdsCount(), 1);
    Save(0, "bob", "pw-bob");
    EXPECT_EQ(GetUsernameByID(0), "bob");
    Save(0, "", "");
    EXPECT_EQ(Listed(), (Accounts{{"ann", "pw"}}));
}

// Earlier versions stored passwords in plain: they read as they are. A
// protected value that cannot be read (here: no device key) gives no
// password, and the account stays listed.
TEST_F(SavedAccountsTest, PlainAndUnreadablePasswords) {
    std::string utf8 = "\xe5\xbc\xa0\xe4\xb8\x89";
    Save(0, utf8, "legacy " + utf8);
    Save(1, "bob", std::string(kPasswordMarker) + "AAAA");
    Save(2, "cy", "");
    EXPECT_EQ(Listed(), (Accounts{{utf8, "legacy " + utf8}, {"bob", ""}, {"cy", ""}}));
}

TEST_F(SavedAccountsTest, GetUserDefaultByKeyIsTheStoredText) {
    Set("login_save_password_flag", "true");
    EXPECT_EQ(GetUserDefaultByKey("login_save_password_flag"), "true");
    EXPECT_EQ(GetUserDefaultByKey("absent"), "");
}

} // namespace
