// Saved-account passwords protected under the desktop Java side's key, in a
// real JVM: the round trip from the scripts' ProtectPassword to the login
// dialog's GetLastUserPwdByPos, the key file (owner-only from its creation,
// whatever the umask), a key file deleted at run time, and key files that
// others may use, which are refused.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <lua.hpp>
#include <string>
#include <vector>

#include "Classes/JavaCalls.h"
#include "Classes/PasswordProtection.h"
#include "Classes/SavedAccounts.h"
#include "Classes/lua/MobrelScriptModules.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineBindings.h"
#include "engine/script/LuaStack.h"
#include "tests/jni/JavaStaticCalls.h"
#include "tests/jni/TestJvm.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TempDir.h"

namespace {

using mobrel_test::JavaStaticCalls;
using mobrel_test::readFile;
using mobrel_test::writeFile;

const char kDialog[] = "org/corvalenth/lib/CGameDialog";
const char kKeyFile[] = "saved_accounts.key";

std::u16string Ascii16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class SavedAccountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env = mobrel_test::TestJvmEnv(MOBREL_TEST_CLASS_PATH);
        ASSERT_TRUE(m_env);
        ASSERT_TRUE(eng::FileUtils::getInstance()->setWritablePath(writable.path()));
        m_activity = mobrel_test::NewDesktopActivity(m_env, writable.path());
        ASSERT_TRUE(m_activity);
        java = std::make_unique<JavaStaticCalls>(m_env);
    }
    void TearDown() override {
        java.reset();
        if (m_activity) m_env->DeleteGlobalRef(m_activity);
        eng::LuaEngine::destroyInstance();
        eng::UserDefault::destroyInstance();
        eng::FileUtils::destroyInstance();
    }

    static void Save(unsigned slot, const std::string& name, const std::string& stored) {
        eng::UserDefault* settings = eng::UserDefault::getInstance();
        settings->setStringForKey("username_" + std::to_string(slot), name);
        settings->setStringForKey("password_" + std::to_string(slot), stored);
    }

    // What the Java login dialog reads.
    std::u16string DialogText(int position, int kind) {
        return java->callText(kDialog, "GetLastUserPwdByPos", "(II)Ljava/lang/String;",
                              {JavaStaticCalls::number(position), JavaStaticCalls::number(kind)});
    }
    int DialogCount() { return java->callInt(kDialog, "GetSavedUserPwdsCount", "()I"); }

    std::string KeyPath() const { return writable.file(kKeyFile); }
    static mode_t Mode(const std::string& path) {
        struct stat status {};
        EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
        return status.st_mode;
    }
    std::vector<std::string> WritableFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(writable.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    mobrel_test::TempDir writable;
    std::unique_ptr<JavaStaticCalls> java;

private:
    JNIEnv* m_env = nullptr;
    jobject m_activity = nullptr;
};

// What the scripts store through ProtectPassword reaches the login dialog as
// the password: UTF-8 and long ones too. The stored value never holds it.
TEST_F(SavedAccountsTest, ProtectedPasswordsReachTheLoginDialog) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } kPasswords[] = {
        {"secret", u"secret"},
        {"\xe5\xaf\x86\xe7\xa0\x81\xf0\x9f\x94\x91", u"\u5bc6\u7801\U0001F511"},
        {std::string(4000, 'p') + "!", Ascii16(std::string(4000, 'p') + "!")},
    };
    unsigned slot = 0;
    for (const auto& password : kPasswords) {
        std::string stored = ProtectPassword(password.utf8);
        ASSERT_TRUE(IsProtectedPassword(stored)) << stored;
        EXPECT_EQ(stored.find(password.utf8), std::string::npos);
        Save(slot, "user" + std::to_string(slot), stored);
        ++slot;
    }
    ASSERT_EQ(DialogCount(), 3);
    for (int position = 0; position < 3; ++position) {
        EXPECT_EQ(DialogText(position, 2), kPasswords[position].utf16) << position;
        EXPECT_EQ(GetPasswordByID(position), kPasswords[position].utf8) << position;
    }
    std::vector<CUserPwd> list = GetLastUserPwds();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].GetPassword(), kPasswords[1].utf8);
}

// The whole way: the login dialog saves an account, the scripts store it
// as documented (the password through CCrossPlatform:ProtectPassword), and
// the dialog reads it back; nothing readable is stored.
TEST_F(SavedAccountsTest, TheScriptsProtectWhatTheDialogSaves) {
    eng::openEngineScriptLibraries();
    OpenMobrelScriptModules();
    lua_State* L = eng::LuaEngine::getInstance()->getLuaStack()->getLuaState();
    ASSERT_EQ(luaL_dostring(L, R"(
        function UDK_AddLastUserPwds(name, password)
          eng.UserDefault.setStringForKey('username_3', name)
          eng.UserDefault.setStringForKey('password_3', CCrossPlatform:ProtectPassword(password))
        end)"),
              0)
        << lua_tostring(L, -1);
    {
        mobrel_test::CapturedOutput out(1);
        java->callVoid(kDialog, "AddLastUserPwds", "(Ljava/lang/String;Ljava/lang/String;)V",
                       {java->text(u"ann"), java->text(u"s\u00e9same-\U0001F511")});
    }
    std::string stored = GetUserDefaultByKey("password_3");
    EXPECT_TRUE(IsProtectedPassword(stored)) << stored;
    EXPECT_EQ(stored.find("same"), std::string::npos);
    EXPECT_EQ(DialogCount(), 1);
    EXPECT_EQ(DialogText(0, 1), u"ann");
    EXPECT_EQ(DialogText(0, 2), u"s\u00e9same-\U0001F511");
}

// The key file is the owner's only from the moment it exists, even under a
// umask that takes nothing away, and nothing else is left in the directory.
// The key stays the same, and neither it nor a password is ever written out.
TEST_F(SavedAccountsTest, TheKeyFileIsTheOwnersOnly) {
    std::string key;
    std::string shown;
    {
        mobrel_test::CapturedOutput out(1);
        mobrel_test::CapturedOutput err(2);
        mode_t umaskBefore = umask(0);
        key = JH_GetSavedAccountKey();
        umask(umaskBefore);
        Save(0, "ann", ProtectPassword("hunter2-secret"));
        EXPECT_EQ(DialogText(0, 2), u"hunter2-secret");
        shown = out.text() + err.text();
    }
    mode_t mode = Mode(KeyPath());
    EXPECT_TRUE(S_ISREG(mode));
    EXPECT_EQ(mode & 07777, 0600u);
    EXPECT_EQ(readFile(KeyPath()).size(), 32u);
    EXPECT_EQ(key.size(), 44u);
    EXPECT_EQ(JH_GetSavedAccountKey(), key);
    EXPECT_EQ(WritableFiles(), (std::vector<std::string>{"UserDefault.xml", kKeyFile}));
    EXPECT_EQ(Mode(writable.file(kKeyFile)) & 077, 0u);

    std::string written = shown + readFile(writable.file("UserDefault.xml"));
    EXPECT_EQ(written.find(key), std::string::npos);
    EXPECT_EQ(written.find("hunter2"), std::string::npos);
}

// A key file deleted at run time: the next use makes a new key, and values
// protected under the old one give no password (the account is still
// listed), while new values read.
TEST_F(SavedAccountsTest, AMissingKeyFileGivesANewKey) {
    Save(0, "ann", ProtectPassword("old"));
    std::string oldKey = readFile(KeyPath());
    ASSERT_EQ(unlink(KeyPath().c_str()), 0);

    EXPECT_EQ(DialogCount(), 1);
    EXPECT_EQ(DialogText(0, 1), u"ann");
    EXPECT_EQ(DialogText(0, 2), u"");
    std::string newKey = readFile(KeyPath());
    EXPECT_EQ(newKey.size(), 32u);
    EXPECT_NE(newKey, oldKey);
    EXPECT_EQ(Mode(KeyPath()) & 07777, 0600u);

    Save(1, "bob", ProtectPassword("new"));
    EXPECT_EQ(DialogText(1, 2), u"new");
    EXPECT_EQ(DialogText(0, 2), u"");
}

// A key file that group or others may use, or that is not a plain file of
// 32 bytes, is refused and left as it is: there is no key, so nothing is
// protected and protected values do not read.
TEST_F(SavedAccountsTest, AKeyFileOthersMayUseIsRefused) {
    const std::string kKey(32, 'k');
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
    } kCases[] = {
        {"group may read",
         [&](const std::string& path) { writeFile(path, kKey), chmod(path.c_str(), 0640); }},
        {"others may read",
         [&](const std::string& path) { writeFile(path, kKey), chmod(path.c_str(), 0604); }},
        {"group may write",
         [&](const std::string& path) { writeFile(path, kKey), chmod(path.c_str(), 0620); }},
        {"31 bytes",
         [&](const std::string& path) {
             writeFile(path, kKey.substr(1)), chmod(path.c_str(), 0600);
         }},
        {"33 bytes",
         [&](const std::string& path) { writeFile(path, kKey + "k"), chmod(path.c_str(), 0600); }},
        {"a link to a good key",
         [&](const std::string& path) {
             std::string target = path + ".target";
             writeFile(target, kKey);
             chmod(target.c_str(), 0600);
             ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
         }},
        {"a directory", [&](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }},
    };
    Save(0, "ann", ProtectPassword("secret"));
    for (const auto& c : kCases) {
        std::filesystem::remove_all(KeyPath());
        c.make(KeyPath());
        mode_t mode = Mode(KeyPath());
        mobrel_test::CapturedOutput err(2);
        EXPECT_EQ(JH_GetSavedAccountKey(), "") << c.what;
        EXPECT_EQ(ProtectPassword("x"), "") << c.what;
        EXPECT_EQ(DialogText(0, 2), u"") << c.what;
        EXPECT_NE(err.text().find("saved-account key " + KeyPath() + " refused"), std::string::npos)
            << c.what << ": " << err.text();
        EXPECT_EQ(Mode(KeyPath()), mode) << c.what;
    }
}

} // namespace
