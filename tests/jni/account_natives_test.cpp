// The account entry points of QVRNativeBridge called from Java in a real JVM
// under -Xcheck:jni: each starts its account operation with the Java strings
// read as UTF-8 (null as ""), and the requests reach a loopback HTTP server.

#include <gtest/gtest.h>

#include <cstdarg>
#include <sstream>
#include <string>
#include <vector>

#include "engine/jni/JniHelper.h"
#include "engine/jni/JniLocalRef.h"
#include "tests/jni/TestJvm.h"
#include "tests/unit/classes/AccountTesting.h"

namespace {

using mobrel_test::Exchange;
using mobrel_test::kAccountNow;
using mobrel_test::kSigningKey;
using mobrel_test::OpenSslMd5;
using Trace = std::vector<std::string>;

// The time field of the expected requests, which is also part of the text hashed into their key.
const std::string kTime = std::to_string(kAccountNow);

class AccountNativesTest : public mobrel_test::AccountTest {
protected:
    // The environment and the local frame come before the base fixture's set-up. Both server paths
    // answer with an error code, and login_url points the common logins at the loopback server.
    void SetUp() override {
        m_env = mobrel_test::TestJvmEnv(MOBREL_TEST_CLASS_PATH);
        ASSERT_TRUE(m_env);
        // The Java strings the test makes live until the test ends.
        ASSERT_EQ(m_env->PushLocalFrame(64), 0);
        AccountTest::SetUp();
        Reply("/account", 200, R"({"errorcode":9})");
        Reply("/common", 200, R"({"errorcode":9})");
        Lua("login_url = '" + server.url("/common") + "'");
    }
    // The frame is popped last, so the Java strings of the test stay valid while the base fixture
    // shuts down.
    void TearDown() override {
        EXPECT_FALSE(m_env->ExceptionCheck());
        AccountTest::TearDown();
        m_env->PopLocalFrame(nullptr);
    }

    // Calls the static native method of QVRNativeBridge through the JVM.
    void CallNative(const char* name, const char* signature, ...) {
        // The variadic arguments are not checked against the signature, so their number and types
        // must match it. A plain nullptr travels as a null pointer and arrives in Java as a null
        // reference. A failed ASSERT leaves only this helper; the test itself goes on.
        eng::JniLocalRef<jclass> bridge(m_env,
                                        m_env->FindClass("org/corvalenth/lib/QVRNativeBridge"));
        ASSERT_TRUE(bridge.get());
        jmethodID method = m_env->GetStaticMethodID(bridge.get(), name, signature);
        ASSERT_TRUE(method) << name;
        va_list arguments;
        va_start(arguments, signature);
        m_env->CallStaticVoidMethodV(bridge.get(), method, arguments);
        va_end(arguments);
        EXPECT_FALSE(m_env->ExceptionCheck()) << name;
    }

    // Returns a local reference that nobody deletes singly; the frame pushed in SetUp releases it.
    jstring Text(const char* utf8) { return eng::JniHelper::newJavaString(m_env, utf8); }

    // A Java String[] of the texts; a null entry stays null.
    jobjectArray Texts(const std::vector<const char*>& texts) {
        eng::JniLocalRef<jclass> type(m_env, m_env->FindClass("java/lang/String"));
        jobjectArray array =
            m_env->NewObjectArray(static_cast<jsize>(texts.size()), type.get(), nullptr);
        for (size_t i = 0; i < texts.size(); ++i) {
            // The array keeps its own reference to the element, so the local one can go at the end
            // of each round.
            eng::JniLocalRef<jstring> text(m_env, Text(texts[i]));
            m_env->SetObjectArrayElement(array, static_cast<jsize>(i), text.get());
        }
        return array;
    }

    JNIEnv* m_env = nullptr;
};

TEST_F(AccountNativesTest, RegistrationAndLoginsReadTheJavaStrings) {
    const std::string name = "\xe5\x90\x8d\xe5\xad\x97"; // 名字
    Drive([&] {
        CallNative("Resgist", "(Ljava/lang/String;Ljava/lang/String;)V", Text(name.c_str()),
                   Text("pw"));
    });
    std::string pwd = OpenSslMd5("pw");
    // The URL carries the name percent-encoded, byte by byte from its UTF-8 form, while the key is
    // the MD5 of the raw name, the password's digest, the time and the signing key, in that order.
    EXPECT_EQ(Targets(), Trace{"/account?a=reg&hashcode=HC&appid=7654321&user=%E5%90%8D%E5%AD%97"
                               "&pwd=" +
                               pwd + "&time=" + kTime +
                               "&key=" + OpenSslMd5(name + pwd + kTime + kSigningKey)});

    // Null strings are "".
    Drive(
        [&] { CallNative("Login", "(Ljava/lang/String;Ljava/lang/String;)V", nullptr, nullptr); });
    std::string empty = OpenSslMd5("");
    // A null password is still hashed, as the empty text, so pwd is not blank. The null name adds
    // nothing to the key's input, which therefore starts with the password digest.
    EXPECT_EQ(Targets(),
              Trace{"/account?a=login&hashcode=HC&appid=7654321&user=&pwd=" + empty +
                    "&time=" + kTime + "&key=" + OpenSslMd5(empty + kTime + kSigningKey)});
    EXPECT_FALSE(account->GetStartGameBtnClick());

    Drive([&] {
        CallNative("LoginMD5", "(Ljava/lang/String;Ljava/lang/String;)V", Text("ann"), Text("dg"));
    });
    // Here the second argument counts as a finished digest: "dg" goes out unchanged as pwd, and
    // the key hashes "ann" and "dg" directly, followed by the time and the signing key.
    EXPECT_EQ(Targets(), Trace{"/account?a=login&hashcode=HC&appid=7654321&user=ann&pwd=dg&time=" +
                               kTime + "&key=" + OpenSslMd5("anndg" + kTime + kSigningKey)});
}

TEST_F(AccountNativesTest, QuickRegistrationAnd360TokenStartTheirRequests) {
    Drive([&] { CallNative("GetAvailableUserName", "()V"); });
    // With no name or password to send, the key covers only the time and the signing key.
    EXPECT_EQ(Targets(), Trace{"/account?a=quickreg&time=" + kTime +
                               "&key=" + OpenSslMd5(kTime + kSigningKey)});
    Drive([&] { CallNative("Get360AccessToken", "(Ljava/lang/String;)V", Text("c 1")); });
    // This request has neither time nor key; the space in "c 1" must be escaped as %20.
    EXPECT_EQ(Targets(), Trace{"/account?a=get_token&appkey=ak&code=c%201"});
    EXPECT_TRUE(account->Logined360());
}

TEST_F(AccountNativesTest, CommonLoginsHandTheirStringsToTheScripts) {
    Exchange common = Drive([&] {
        CallNative("LoginCommon",
                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                   Text("u1"), nullptr, Text("tok"), Text("acct"));
    });
    // Only the first and third Java strings reach this script call, followed by the signing key.
    // The null second string and "acct" do not appear in it, and the account's user name stays
    // empty.
    EXPECT_EQ(common.sent.at(1), std::string("G_GetLoginURL(u1,tok,") + kSigningKey + ")");
    EXPECT_EQ(account->GetUserName(), "");
    EXPECT_EQ(Targets(), Trace{"/common"});

    // The element values are never logged.
    Exchange five = Drive([&] {
        CallNative("LoginCommonEx", "([Ljava/lang/String;)V",
                   Texts({"u2", "n2", nullptr, "acct", "secret-element"}));
    });
    // All five elements are passed on in order, without the signing key. The null third one
    // becomes an empty argument, hence the two commas in a row.
    EXPECT_EQ(five.sent.at(1), "G_GetLoginURL_EX(u2,n2,,acct,secret-element)");
    // Searching backwards from position 0 can match only at the start, so this checks the log's
    // opening lines and lets others follow.
    EXPECT_EQ(five.sentLog.rfind("[qvr] call LoginCommonEx\n[qvr] arg size is 5\n", 0), 0u)
        << five.sentLog;
    std::string engineLines;
    std::istringstream lines(five.sentLog);
    // Lines starting with "lua: " are left out, since the rule about element values is checked on
    // the engine's own lines only.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("lua: ", 0) != 0) engineLines += line + "\n";
    EXPECT_EQ(engineLines.find("secret-element"), std::string::npos) << engineLines;
    EXPECT_EQ(Targets(), Trace{"/common"});

    Exchange none =
        Drive([&] { CallNative("LoginCommonEx", "([Ljava/lang/String;)V", Texts({})); });
    // An array of 0 elements falls below the minimum of 4: its size is logged, then the call ends
    // without a request. The exact comparison also rules out further log lines.
    EXPECT_EQ(none.sentLog, "[qvr] call LoginCommonEx\n[qvr] arg size is 0\n"
                            "[qvr] LoginCommonEx argAccount is less then 4\n");
    EXPECT_TRUE(Targets().empty());
}

} // namespace
