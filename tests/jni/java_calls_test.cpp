// Every Java call of the native core against the recording doubles of the
// application's Java classes in a real JVM: what Java received (class,
// method, JNI descriptor, arguments), what came back, and that each call
// leaves no exception pending and no local reference behind.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "Classes/JavaCalls.h"
#include "engine/jni/JniHelper.h"
#include "tests/jni/CallRecorderClient.h"
#include "tests/jni/TestJvm.h"
#include "tests/support/CapturedOutput.h"

namespace {

using mobrel_test::CallRecorderClient;

// Each overload is picked by the return type of the function called. Without this one a bool would
// be promoted to int, and a true result would read "1" where the table expects "true".
std::string Shown(bool value) { return value ? "true" : "false"; }
std::string Shown(int value) { return std::to_string(value); }
// %g keeps six significant digits, so 123.25 and 2048.5 come out unchanged, while 1234567.5 would
// read "1.23457e+06". Doubles used in the table must be short enough to survive this.
std::string Shown(double value) {
    char text[32];
    snprintf(text, sizeof text, "%g", value);
    return text;
}

// What a double is told to return.
struct Programmed {
    // The default kind lets a table row write {} for a method that returns void; Program() then
    // sets nothing for it.
    enum Kind { Nothing, Boolean, Int, Double, Text } kind = Nothing;
    // Carries a boolean, an int or a double, whichever kind says. An int passes through a double
    // without loss, so -7 is still -7 when Program() casts it back.
    double number = 0;
    // Not owned: the pointer must outlive the value, as the string literals used here do.
    const char16_t* text = nullptr;
};
// The flag is stored as 1.0 or 0.0, and Program() reads it back with a test against zero.
Programmed ReturnsBoolean(bool value) { return {Programmed::Boolean, value ? 1.0 : 0.0, nullptr}; }
Programmed ReturnsInt(int value) { return {Programmed::Int, static_cast<double>(value), nullptr}; }
Programmed ReturnsDouble(double value) { return {Programmed::Double, value, nullptr}; }
Programmed ReturnsText(const char16_t* text) { return {Programmed::Text, 0, text}; }

// The method is the recorder's full key, with class, name and descriptor, so overloads of one name
// can be programmed apart. A key that differs from the called method in one character leaves that
// method unprogrammed.
void Program(CallRecorderClient& recorder, const std::string& method, const Programmed& result) {
    switch (result.kind) {
    case Programmed::Nothing:
        break;
    case Programmed::Boolean:
        recorder.willReturnBoolean(method, result.number != 0);
        break;
    case Programmed::Int:
        recorder.willReturnInt(method, static_cast<int>(result.number));
        break;
    case Programmed::Double:
        recorder.willReturnDouble(method, result.number);
        break;
    case Programmed::Text:
        recorder.willReturn(method, result.text);
        break;
    }
}

// The doubles keep their calls and programmed results between native calls, so the fixture resets
// them before each test and checks afterwards that the thread is fit for more JNI calls.
class JavaCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env = mobrel_test::TestJvmEnv(MOBREL_TEST_CLASS_PATH);
        // A fatal failure here leaves SetUp at once, so no recorder is built on a null
        // environment, and the test body is not run.
        ASSERT_TRUE(m_env);
        m_recorder = std::make_unique<CallRecorderClient>(m_env);
        m_recorder->reset();
    }
    void TearDown() override {
        // TearDown runs even when SetUp failed, and then the environment may be null.
        if (m_env) {
            // A Java exception does not unwind C++ code. A call can return normally and still
            // leave one pending, and most JNI functions may not be called in that state, so it
            // would spoil the next test too.
            EXPECT_FALSE(m_env->ExceptionCheck()) << "a Java exception was left pending";
        }
    }

    // Valid only once SetUp has passed its assertion; before that the pointer is empty.
    CallRecorderClient& recorder() { return *m_recorder; }

    // Belongs to the thread that runs the tests; a JNIEnv must not be used from another thread.
    JNIEnv* m_env = nullptr;

private:
    // Held by pointer because the client needs the environment, which is known only in SetUp.
    std::unique_ptr<CallRecorderClient> m_recorder;
};

// One Java call: the double's method as the recorder names it, the
// arguments Java received, the result the double gives, the call itself with
// its native result as text, and that text.
struct JavaCallCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* function;
    // Used twice: as the key under which the result is programmed and as the start of the expected
    // record. It holds the simple class name, a dot, the method name and the JNI descriptor.
    const char* method;
    // Written as the recorder prints them: texts in quotes, numbers and booleans bare, one space
    // between them, and empty when the method takes none.
    const char* arguments;
    Programmed result;
    // Deferred in a function because the table is built during static initialization, before SetUp
    // has obtained a JVM environment.
    std::function<std::string()> call;
    // For a void function this is "", matching the empty string its lambda returns; the recorded
    // call is then the real check.
    const char* nativeResult;
};

const char kBridge[] = "QVRNativeBridge.";

// Builds a recorder key for the bridge class: "GetUpdateStep()I" becomes
// "QVRNativeBridge.GetUpdateStep()I".
std::string Q(const char* method) { return kBridge + std::string(method); }

// To cover another function, add a row; the parameterized test below turns each row into a test of
// its own. Rows share no state, since the recorder is reset between them.
const JavaCallCase kJavaCalls[] = {
    {"SetDirInSDCard",
     "QVRNativeBridge.SetDirInSDCard(Ljava/lang/String;)V",
     "\"/sdcard/game\"",
     {},
     [] {
         // A void function is wrapped to return an empty string, so that it fits the same call
         // type as the functions with results.
         SetDirInSDCard("/sdcard/game");
         return std::string();
     },
     ""},
    {"JH_DownloadZip",
     "QVRNativeBridge.DownloadZip()V",
     "",
     {},
     [] {
         JH_DownloadZip();
         return std::string();
     },
     ""},
    {"JH_CheckUpdate",
     "QVRNativeBridge.Jni_CheckUpdate(Z)V",
     "true",
     {},
     [] {
         JH_CheckUpdate(true);
         return std::string();
     },
     ""},
    {"JH_ReleaseApk",
     "QVRNativeBridge.Jni_ReleaseApk()V",
     "",
     {},
     [] {
         JH_ReleaseApk();
         return std::string();
     },
     ""},
    {"JH_SetReleasePercent",
     "QVRNativeBridge.Jni_SetReleasePercent()V",
     "",
     {},
     [] {
         JH_SetReleasePercent();
         return std::string();
     },
     ""},
    {"JH_IsFileExist", "QVRNativeBridge.IfFileExist(Ljava/lang/String;)Z", "\"data/a.lua\"",
     ReturnsBoolean(true), [] { return Shown(JH_IsFileExist("data/a.lua")); }, "true"},
    {"JH_GetAbsolutePath", "QVRNativeBridge.GetAbsolutePath()Ljava/lang/String;", "",
     ReturnsText(u"/data/game"), [] { return JH_GetAbsolutePath(); }, "/data/game"},
    {"JH_GetUsedMemory", "QVRNativeBridge.QueryUsedMemory()D", "", ReturnsDouble(123.25),
     [] { return Shown(JH_GetUsedMemory()); }, "123.25"},
    {"JH_GetUseableMemory", "QVRNativeBridge.QueryUseableMemory()D", "", ReturnsDouble(2048.5),
     [] { return Shown(JH_GetUseableMemory()); }, "2048.5"},
    {"JH_GetDeviceSoleID", "QVRNativeBridge.GetDevicesID()Ljava/lang/String;", "",
     ReturnsText(u"id-42"), [] { return JH_GetDeviceSoleID(); }, "id-42"},
    {"JH_GetDeviceInfo", "QVRNativeBridge.GetDeviceInfo()Ljava/lang/String;", "",
     ReturnsText(u"phone 7"), [] { return JH_GetDeviceInfo(); }, "phone 7"},
    {"JH_GetSDPath", "QVRNativeBridge.GetSDPathStr()Ljava/lang/String;", "",
     ReturnsText(u"/sdcard"), [] { return JH_GetSDPath(); }, "/sdcard"},
    {"JH_GetScreenShotDir", "QVRNativeBridge.GetScreenShotDir()Ljava/lang/String;", "",
     ReturnsText(u"/shots/"), [] { return JH_GetScreenShotDir(); }, "/shots/"},
    {"JH_GetLoadFilePath", "QVRNativeBridge.GetLoadFilePath(Ljava/lang/String;)Ljava/lang/String;",
     "\"a/b.lua\"", ReturnsText(u"/data/a/b.lua"), [] { return JH_GetLoadFilePath("a/b.lua"); },
     "/data/a/b.lua"},
    {"JH_GetCurVersionString", "QVRNativeBridge.GetCurVersionString()Ljava/lang/String;", "",
     ReturnsText(u"2.3.4"), [] { return JH_GetCurVersionString(); }, "2.3.4"},
    {"JH_GetUpdateStep", "QVRNativeBridge.GetUpdateStep()I", "", ReturnsInt(-7),
     [] { return Shown(JH_GetUpdateStep()); }, "-7"},
    {"JH_AuthorizeSinaWeibo",
     "QVRNativeBridge.AuthorizeSinaWeibo()V",
     "",
     {},
     [] {
         JH_AuthorizeSinaWeibo();
         return std::string();
     },
     ""},
    {"JH_UpdateWeiboString",
     "QVRNativeBridge.UpdateWeiboString(Ljava/lang/String;)V",
     "\"hello\"",
     {},
     [] {
         JH_UpdateWeiboString("hello");
         return std::string();
     },
     ""},
    {"JH_UpdateWeiboStrAndPic",
     "QVRNativeBridge.UpdateWeiboString(Ljava/lang/String;Ljava/lang/String;)V",
     "\"hello\" \"pic.png\"",
     {},
     [] {
         JH_UpdateWeiboStrAndPic("hello", "pic.png");
         return std::string();
     },
     ""},
    {"JH_OpenLoginDialog",
     "QVRNativeBridge.OpenLoginDialog(Ljava/lang/String;Ljava/lang/String;)V",
     "\"ann\" \"pw\"",
     {},
     [] {
         JH_OpenLoginDialog("ann", "pw");
         return std::string();
     },
     ""},
    {"JH_Open91Center",
     "QVRNativeBridge.Open91Center()V",
     "",
     {},
     [] {
         JH_Open91Center();
         return std::string();
     },
     ""},
    {"JH_Open91BBS",
     "QVRNativeBridge.Open91BBS()V",
     "",
     {},
     [] {
         JH_Open91BBS();
         return std::string();
     },
     ""},
    {"JH_AccountLogin91",
     "QVRNativeBridge.AccountLogin91()V",
     "",
     {},
     [] {
         JH_AccountLogin91();
         return std::string();
     },
     ""},
    {"JH_InitShareSDK",
     "QVRNativeBridge.InitShareSDK()V",
     "",
     {},
     [] {
         JH_InitShareSDK();
         return std::string();
     },
     ""},
    {"JH_StopShareSDK",
     "QVRNativeBridge.StopShareSDK()V",
     "",
     {},
     [] {
         JH_StopShareSDK();
         return std::string();
     },
     ""},
    {"JH_Sina_Authorize",
     "QVRNativeBridge.Sina_Authorize()V",
     "",
     {},
     [] {
         JH_Sina_Authorize();
         return std::string();
     },
     ""},
    {"JH_Share_Content_To_Platform",
     "QVRNativeBridge.Share_Content_To_Platform(ILjava/lang/String;Ljava/lang/String;"
     "Ljava/lang/String;Ljava/lang/String;)V",
     "3 \"a\" \"b\" \"c\" \"d\"",
     {},
     [] {
         // The four texts differ, so two arguments passed in the wrong order would show in the
         // record.
         JH_Share_Content_To_Platform(3, "a", "b", "c", "d");
         return std::string();
     },
     ""},
    {"JH_Is_Share_Authorized", "QVRNativeBridge.Is_Share_Authorized(I)Z", "5", ReturnsBoolean(true),
     [] { return Shown(JH_Is_Share_Authorized(5)); }, "true"},
    {"JH_CopyFile",
     "BaseFun.copyFile(Ljava/lang/String;Ljava/lang/String;Z)V",
     "\"/a.png\" \"/b.png\" true",
     {},
     [] {
         // Different paths make a swap of the first two arguments visible; the flag must arrive as
         // a Java boolean, as the Z in the descriptor demands.
         JH_CopyFile("/a.png", "/b.png", true);
         return std::string();
     },
     ""},
    {"JH_Urlencode", "BaseFun.GetUrlencode(Ljava/lang/String;)Ljava/lang/String;", "\"a b\"",
     ReturnsText(u"a+b"), [] { return JH_Urlencode("a b"); }, "a+b"},
    {"JH_GetSavedAccountKey", "BaseFun.GetSavedAccountKey()Ljava/lang/String;", "",
     ReturnsText(u"a2V5"), [] { return JH_GetSavedAccountKey(); }, "a2V5"},
    {"JH_OpenInputDialog",
     "CGameDialog.OpenInputDialog(IILjava/lang/String;Ljava/lang/String;)V",
     "1 -2 \"text\" \"hint\"",
     {},
     [] {
         // The two numbers differ and one is negative, so both a swap and a lost sign would show.
         JH_OpenInputDialog(1, -2, "text", "hint");
         return std::string();
     },
     ""},
    {"JH_OpenLoginMsgDlg",
     "CGameDialog.ShowLoginPopDialog(Ljava/lang/String;)V",
     "\"m\"",
     {},
     [] {
         // The next row passes the same text, so only the Java method name in the record tells the
         // login dialog's call from the registration one.
         JH_OpenLoginMsgDlg("m");
         return std::string();
     },
     ""},
    {"JH_OpenRegistMsgDlg",
     "CGameDialog.ShowRegistPopDialog(Ljava/lang/String;)V",
     "\"m\"",
     {},
     [] {
         JH_OpenRegistMsgDlg("m");
         return std::string();
     },
     ""},
    {"JH_OpenRegistDlg",
     "CGameDialog.ShowRegistDialogWithDefault(Ljava/lang/String;Ljava/lang/String;)V",
     "\"ann\" \"pw\"",
     {},
     [] {
         JH_OpenRegistDlg("ann", "pw");
         return std::string();
     },
     ""},
    {"JH_StartLoading",
     "CGameDialog.ShowProcessing(Ljava/lang/String;)V",
     "\"wait\"",
     {},
     [] {
         JH_StartLoading("wait");
         return std::string();
     },
     ""},
    {"JH_StopLoading",
     "CGameDialog.DissmissProcessing()V",
     "",
     {},
     [] {
         // The Java method is spelt DissmissProcessing. The expected text must keep that spelling,
         // because the record gives the method's name as Java has it.
         JH_StopLoading();
         return std::string();
     },
     ""},
    {"JH_SetNotificationAlarm",
     "CLocalNotification.SetNotificationAlarm(ILjava/lang/String;Ljava/lang/String;)V",
     "9 \"title\" \"body\"",
     {},
     [] {
         JH_SetNotificationAlarm(9, "title", "body");
         return std::string();
     },
     ""},
    {"JH_CancelNotification",
     "CLocalNotification.CancelNotification(I)V",
     "9",
     {},
     [] {
         JH_CancelNotification(9);
         return std::string();
     },
     ""},
    {"JH_ClearAllNotification",
     "CLocalNotification.ClearAllNotification()V",
     "",
     {},
     [] {
         JH_ClearAllNotification();
         return std::string();
     },
     ""},
};

// Gives the one line expected from the recorder, such as "QVRNativeBridge.Is_Share_Authorized(I)Z
// 5". The space is added only when there are arguments, so a call without any ends at its
// descriptor.
std::string Recorded(const JavaCallCase& c) {
    return std::string(c.method) + (*c.arguments ? std::string(" ") + c.arguments : "");
}

// A separate class, so that the plain tests can go on using JavaCallsTest, which has no parameter
// to read.
class JavaCallTableTest : public JavaCallsTest,
                          public ::testing::WithParamInterface<JavaCallCase> {};

// Each function calls its Java method once, with the class, name, signature
// and arguments of the table, and converts the result back.
TEST_P(JavaCallTableTest, ReachesItsJavaMethodAndConvertsTheResult) {
    const JavaCallCase& c = GetParam();
    // Must come before the call, since the double answers at the moment it is called.
    Program(recorder(), c.method, c.result);
    EXPECT_EQ(c.call(), c.nativeResult);
    // The recorder puts a line break between calls, so equality with a single line also shows that
    // there was no second call.
    EXPECT_EQ(recorder().takeCalls(), Recorded(c));
}

// ValuesIn copies the rows. The generator below names each test after its function, so a failure
// shows the function and not just an index.
INSTANTIATE_TEST_SUITE_P(EveryFunction, JavaCallTableTest, ::testing::ValuesIn(kJavaCalls),
                         [](const ::testing::TestParamInfo<JavaCallCase>& info) {
                             return std::string(info.param.function);
                         });

// A null text argument reaches Java as a null string, beside the others.
TEST_F(JavaCallsTest, NullTextsReachJavaAsNull) {
    // The recorder prints a null reference as a bare null and a text in quotes, so null cannot be
    // mistaken for "" or for the word "null".
    JH_UpdateWeiboString(nullptr);
    // Nulls alternate with real texts, so an argument that was dropped or shifted would change the
    // record.
    JH_Share_Content_To_Platform(1, nullptr, "b", nullptr, "d");
    // No result is programmed, so the false expected here is the double's own default carried
    // back.
    EXPECT_FALSE(JH_IsFileExist(nullptr));
    EXPECT_EQ(recorder().takeCalls(),
              "QVRNativeBridge.UpdateWeiboString(Ljava/lang/String;)V null\n"
              "QVRNativeBridge.Share_Content_To_Platform(ILjava/lang/String;Ljava/lang/String;"
              "Ljava/lang/String;Ljava/lang/String;)V 1 null \"b\" null \"d\"\n"
              "QVRNativeBridge.IfFileExist(Ljava/lang/String;)Z null");
}

// A null string returned by Java gives "".
TEST_F(JavaCallsTest, NullJavaStringsGiveEmptyText) {
    // Nothing is programmed, and the test relies on the doubles then returning null. Functions
    // without parameters are stored directly; the two that take a text need a lambda to supply it.
    const std::function<std::string()> kTextCalls[] = {JH_GetAbsolutePath,
                                                       JH_GetDeviceSoleID,
                                                       JH_GetDeviceInfo,
                                                       JH_GetSDPath,
                                                       JH_GetScreenShotDir,
                                                       JH_GetCurVersionString,
                                                       [] { return JH_GetLoadFilePath("x"); },
                                                       [] { return JH_Urlencode("x"); }};
    for (const auto& call : kTextCalls)
        EXPECT_EQ(call(), "");
}

// Booleans travel both ways as true and false.
TEST_F(JavaCallsTest, BooleansTravelBothWays) {
    // Both values are tried because a conversion that gave a constant would pass with one of them.
    for (bool value : {true, false}) {
        recorder().willReturnBoolean(Q("Is_Share_Authorized(I)Z"), value);
        EXPECT_EQ(JH_Is_Share_Authorized(2), value);
        JH_CheckUpdate(value);
        JH_CopyFile("s", "t", value);
        // Taking the calls also empties the record, so the second round is compared with its own
        // three lines only.
        EXPECT_EQ(recorder().takeCalls(),
                  "QVRNativeBridge.Is_Share_Authorized(I)Z 2\n"
                  "QVRNativeBridge.Jni_CheckUpdate(Z)V " +
                      Shown(value) +
                      "\nBaseFun.copyFile(Ljava/lang/String;Ljava/lang/String;Z)V \"s\" \"t\" " +
                      Shown(value));
    }
}

// The two Weibo functions call the two overloads of one Java method.
TEST_F(JavaCallsTest, WeiboOverloadsAreToldApartBySignature) {
    JH_UpdateWeiboString("t");
    JH_UpdateWeiboStrAndPic("t", "p");
    EXPECT_EQ(recorder().takeCalls(),
              "QVRNativeBridge.UpdateWeiboString(Ljava/lang/String;)V \"t\"\n"
              "QVRNativeBridge.UpdateWeiboString(Ljava/lang/String;Ljava/lang/String;)V \"t\" "
              "\"p\"");
}

// Texts are UTF-8 on the native side and the same characters in Java, outside
// the Basic Multilingual Plane too; malformed UTF-8 arrives as U+FFFD.
TEST_F(JavaCallsTest, TextsAreUtf8BothWays) {
    // The recorder escapes non-ASCII UTF-16 units: U+1F600 less 0x10000 is 0xF600, whose upper ten
    // bits give d83d and lower ten de00. Malformed input yields one U+FFFD for a cut-short but
    // valid start (e8 af), otherwise one for each byte. The literal after \xff is split because b
    // is a hex digit and would join the escape.
    const struct {
        const char* utf8;
        const char* inJava;
    } kTexts[] = {
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"\xc3\xa9\xe8\xaf\xb7", "\"\\u00e9\\u8bf7\""},
        {"\xf0\x9f\x98\x80!", "\"\\ud83d\\ude00!\""},
        {"a\xff"
         "b",
         "\"a\\ufffdb\""},                             // not a lead byte
        {"\xe8\xaf", "\"\\ufffd\""},                   // cut short
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},            // overlong
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""}, // an encoded surrogate
    };
    for (const auto& text : kTexts) {
        // This function takes a single text and nothing else, so the end of the record is exactly
        // that text.
        JH_StartLoading(text.utf8);
        EXPECT_EQ(recorder().takeCalls(),
                  std::string("CGameDialog.ShowProcessing(Ljava/lang/String;)V ") + text.inJava);
    }

    const struct {
        const char16_t* inJava;
        const char* utf8;
    } kResults[] = {
        {u"\u00e9\u8bf7", "\xc3\xa9\xe8\xaf\xb7"},
        {u"\U0001F600!", "\xf0\x9f\x98\x80!"},
        {u"a\xd83d"
         "b",
         "a\xef\xbf\xbd"
         "b"}, // an unpaired surrogate
        {u"\xde00", "\xef\xbf\xbd"},
    };
    for (const auto& result : kResults) {
        // Each round programs the same method again, and the latest text replaces the one before.
        recorder().willReturn(Q("GetDeviceInfo()Ljava/lang/String;"), result.inJava);
        EXPECT_EQ(JH_GetDeviceInfo(), result.utf8);
    }
}

// A Java method that throws gives the neutral result; the exception is
// printed and cleared, never left pending.
TEST_F(JavaCallsTest, AThrowingJavaMethodGivesTheNeutralResult) {
    // These results all differ from the neutral ones, so the false, 0, 0.0 and "" expected below
    // can come only from the failure and not from a value that slipped through.
    recorder().willReturnBoolean(Q("IfFileExist(Ljava/lang/String;)Z"), true);
    recorder().willReturnInt(Q("GetUpdateStep()I"), 3);
    recorder().willReturnDouble(Q("QueryUsedMemory()D"), 1.5);
    recorder().willReturn(Q("GetDeviceInfo()Ljava/lang/String;"), u"info");
    // One method for each kind of result, boolean, int, double, text and void, since each kind has
    // its own JNI call function.
    for (const char* method :
         {"IfFileExist(Ljava/lang/String;)Z", "GetUpdateStep()I", "QueryUsedMemory()D",
          "GetDeviceInfo()Ljava/lang/String;", "DownloadZip()V"})
        recorder().willThrow(Q(method));
    // Must be in place before the calls, because the printed exception is searched for at the end.
    mobrel_test::CapturedOutput err(2);
    EXPECT_FALSE(JH_IsFileExist("a"));
    // This call follows one that threw, so it also depends on the earlier exception having been
    // cleared, as do the calls after it.
    EXPECT_EQ(JH_GetUpdateStep(), 0);
    EXPECT_EQ(JH_GetUsedMemory(), 0.0);
    EXPECT_EQ(JH_GetDeviceInfo(), "");
    JH_DownloadZip();
    EXPECT_FALSE(m_env->ExceptionCheck());
    // A void call has no result to compare, so the printed message is what shows that DownloadZip
    // really threw.
    EXPECT_NE(err.text().find("programmed failure of QVRNativeBridge.DownloadZip()V"),
              std::string::npos);
}

// 100,000 calls with a text argument and a text result leave the JVM's local
// reference table as it was (-Xcheck:jni warns as soon as it grows).
TEST_F(JavaCallsTest, ManyCallsLeaveNoLocalReferences) {
    // The test thread is not inside a native method called from Java, so no return to Java frees
    // its local references; whatever a call fails to delete stays and adds up over the loop.
    recorder().willReturn(Q("GetLoadFilePath(Ljava/lang/String;)Ljava/lang/String;"), u"path");
    // Descriptor 1 is standard output, where the JVM writes its -Xcheck:jni warnings; capture has
    // to start before the loop.
    mobrel_test::CapturedOutput out(1);
    // Gathers the outcome in one flag, so a broken conversion gives one failure and not 100,000.
    // The &= does not short-circuit, so every call is still made after a mismatch.
    bool allConverted = true;
    for (int i = 0; i < 100000; ++i)
        allConverted &= JH_GetLoadFilePath("file") == "path";
    // Read before the reset, so that only what was printed up to the end of the loop is searched.
    std::string checks = out.text();
    // Drops the 100,000 recorded calls, which this test has no use for.
    recorder().reset();
    EXPECT_TRUE(allConverted);
    // The failure message is cut to 400 characters because the warnings could be very long.
    EXPECT_EQ(checks.find("JNI local refs"), std::string::npos) << checks.substr(0, 400);
}

// The utility's lookup: a missing method of a present class is "not found",
// with no exception left pending and no class reference left behind.
TEST_F(JavaCallsTest, LookupOfAMissingMethodIsNotFound) {
    // Two captures with different uses: standard output for the JVM's reference warnings, standard
    // error for the helper's own message.
    mobrel_test::CapturedOutput out(1);
    mobrel_test::CapturedOutput err(2);
    bool anyFound = false;
    // Repeated so that a class reference left behind by each lookup would add up to 1,000 and be
    // noticed.
    for (int i = 0; i < 1000; ++i) {
        eng::JniMethodInfo info;
        // A failed GetStaticMethodID raises NoSuchMethodError in Java, which would stay pending
        // unless the helper cleared it. The |= remembers a success in any round.
        anyFound |= eng::JniHelper::getStaticMethodInfo(info, "org/corvalenth/lib/QVRNativeBridge",
                                                        "NoSuchMethod", "()V");
    }
    EXPECT_FALSE(anyFound);
    EXPECT_FALSE(m_env->ExceptionCheck());
    EXPECT_EQ(out.text().find("JNI local refs"), std::string::npos);
    // The message must name class, method and descriptor together, since a wrong descriptor alone
    // also makes a lookup fail.
    EXPECT_NE(err.text().find("static method org/corvalenth/lib/QVRNativeBridge.NoSuchMethod()V "
                              "not found"),
              std::string::npos);
}

// The main thread, attached by creating the JVM, gets its own environment.
TEST_F(JavaCallsTest, TheMainThreadUsesItsOwnEnvironment) {
    // A JNIEnv belongs to one thread, so equal pointers mean the helper found this thread's
    // existing environment.
    EXPECT_EQ(eng::JniHelper::getEnv(), m_env);
}

} // namespace
