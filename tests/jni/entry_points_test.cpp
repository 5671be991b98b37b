// The native methods of QVRNativeBridge and CGameDialog (but the account
// ones) called as Java calls them, in a real JVM under -Xcheck:jni, with Lua
// functions that note what each received; and the desktop's renderer queue,
// through which other Java threads reach them on the renderer's thread.

#include <gtest/gtest.h>

#include <functional>
#include <lua.hpp>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Global.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"
#include "tests/jni/JavaStaticCalls.h"
#include "tests/jni/TestJvm.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TempDir.h"

namespace {

using mobrel_test::JavaStaticCalls;

const char kBridge[] = "org/corvalenth/lib/QVRNativeBridge";
const char kDialog[] = "org/corvalenth/lib/CGameDialog";
const char kActivity[] = "org/corvalenth/lib/DesktopActivity";

// Script functions that note each call in "calls" as name(arguments), texts
// quoted; note_thread (set by the test) notes the thread a call runs on.
const char kRecorders[] = R"(
calls = {}
local function shown(value)
  if type(value) == 'string' then return string.format('%q', value) end
  return tostring(value)
end
function record(name, ...)
  local parts = {}
  for i = 1, select('#', ...) do parts[i] = shown((select(i, ...))) end
  calls[#calls + 1] = name .. '(' .. table.concat(parts, ', ') .. ')'
end
for _, name in ipairs({'f', 'UDK_DelUserPwd', 'UDK_AddLastUserPwds', 'LoginFrame_91_login',
                       'sendPreviousReportsToServer'}) do
  _G[name] = function(...) record(name, ...) end
end
function input_callback_function(...) note_thread() record('input_callback_function', ...) end
function yes(...) record('yes', ...) return true end
function no() record('no') return false end
function echo(text) record('echo', text) return 'echo:' .. text end
function nothing(text) record('nothing', text) return nil end
function G_Is91Platform() record('G_Is91Platform') return is91 end
)";

std::thread::id g_luaThread;

int NoteThread(lua_State*) {
    g_luaThread = std::this_thread::get_id();
    return 0;
}

class EntryPointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env = mobrel_test::TestJvmEnv(MOBREL_TEST_CLASS_PATH);
        ASSERT_TRUE(m_env);
        ASSERT_TRUE(eng::FileUtils::getInstance()->setWritablePath(writable.path()));
        eng::FileUtils::getInstance()->addSearchPath(scripts.path(), true);
        m_activity = mobrel_test::NewDesktopActivity(m_env, writable.path());
        ASSERT_TRUE(m_activity);
        java = std::make_unique<JavaStaticCalls>(m_env);
        lua_register(L(), "note_thread", NoteThread);
        Run(kRecorders);
        g_luaThread = std::thread::id();
    }

    void TearDown() override {
        java.reset();
        if (m_activity) m_env->DeleteGlobalRef(m_activity);
        Global::Destroy();
        eng::LuaEngine::destroyInstance();
        eng::Director::destroyInstance();
        eng::AutoreleasePool::getInstance()->clear();
        eng::UserDefault::destroyInstance();
        eng::FileUtils::destroyInstance();
    }

    static lua_State* L() { return eng::LuaEngine::getInstance()->getLuaStack()->getLuaState(); }

    static void Run(const std::string& code) {
        ASSERT_EQ(luaL_dostring(L(), code.c_str()), 0) << lua_tostring(L(), -1);
        lua_settop(L(), 0);
    }

    // The calls noted since the previous Calls(), oldest first.
    static std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        lua_getglobal(L(), "calls");
        for (int i = 1; i <= static_cast<int>(lua_objlen(L(), -1)); ++i) {
            lua_rawgeti(L(), -1, i);
            calls.emplace_back(lua_tostring(L(), -1));
            lua_pop(L(), 1);
        }
        lua_pop(L(), 1);
        Run("calls = {}");
        return calls;
    }

    // A method of the activity, as the host calls it.
    void CallActivity(const char* method, const char* signature, float dt = 0) {
        jclass type = m_env->GetObjectClass(m_activity);
        jmethodID id = m_env->GetMethodID(type, method, signature);
        m_env->DeleteLocalRef(type);
        if (dt != 0)
            m_env->CallVoidMethod(m_activity, id, dt);
        else
            m_env->CallVoidMethod(m_activity, id);
        EXPECT_FALSE(m_env->ExceptionCheck()) << method;
    }
    void DrawFrame() { CallActivity("onDrawFrame", "(F)V", 0.016f); }

    mobrel_test::TempDir writable;
    mobrel_test::TempDir scripts;
    std::unique_ptr<JavaStaticCalls> java;
    JNIEnv* m_env = nullptr;
    jobject m_activity = nullptr;
};

using Noted = std::vector<std::string>;

// Each call of a native method with void result, and what the scripts saw:
// texts as UTF-8 (emoji included), null texts as "".
TEST_F(EntryPointsTest, EachCallReachesItsLuaFunctionWithItsArguments) {
    const char* kS = "(Ljava/lang/String;)V";
    const char* kSS = "(Ljava/lang/String;Ljava/lang/String;)V";
    const char* kSSS = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    const struct {
        const char* className;
        const char* method;
        const char* signature;
        std::vector<jvalue> arguments;
        Noted expected;
    } kCases[] = {
        {kBridge, "CallLuaFunction", kS, {java->text(u"f")}, {"f()"}},
        {kBridge,
         "CallLuaFunctionOnePar",
         kSS,
         {java->text(u"f"), java->text(u"\u00e9\u4e2d\U0001F600")},
         {"f(\"\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\")"}},
        {kBridge,
         "CallLuaFunctionOnePar",
         kSS,
         {java->text(u"f"), java->text(nullptr)},
         {"f(\"\")"}},
        {kBridge,
         "CallLuaFunctionOneBPar",
         "(Ljava/lang/String;Z)V",
         {java->text(u"f"), JavaStaticCalls::flag(true)},
         {"f(true, \"\")"}},
        {kBridge,
         "CallLuaFunctionOneBPar",
         "(Ljava/lang/String;Z)V",
         {java->text(u"f"), JavaStaticCalls::flag(false)},
         {"f(false, \"\")"}},
        {kBridge,
         "CallLuaFunctionTwoPar",
         "(Ljava/lang/String;ZLjava/lang/String;)V",
         {java->text(u"f"), JavaStaticCalls::flag(true), java->text(u"x")},
         {"f(true, \"x\")"}},
        {kBridge,
         "CallLuaFunctionTwoPar",
         "(Ljava/lang/String;ZLjava/lang/String;)V",
         {java->text(u"f"), JavaStaticCalls::flag(false), java->text(nullptr)},
         {"f(false, \"\")"}},
        {kBridge,
         "CallLuaFunctionVSSS",
         kSSS,
         {java->text(u"f"), java->text(u"a"), java->text(nullptr)},
         {"f(\"a\", \"\")"}},
        {kBridge,
         "CallLuaFunctionVSSSS",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {java->text(u"f"), java->text(u"a"), java->text(u"b"), java->text(u"c")},
         {"f(\"a\", \"b\", \"c\")"}},
        {kBridge,
         "Login91ToServer",
         kSSS,
         {java->text(u"uin"), java->text(nullptr), java->text(u"session")},
         {"LoginFrame_91_login(\"uin\", \"\", \"session\")"}},
        {kDialog,
         "InputOk",
         kSS,
         {java->text(u"name"), java->text(u"\u5f20")},
         {"input_callback_function(\"name\", \"\xe5\xbc\xa0\")"}},
        {kDialog, "DelUserPwd", kS, {java->text(u"ann")}, {"UDK_DelUserPwd(\"ann\")"}},
        {kDialog, "DelUserPwd", kS, {java->text(nullptr)}, {"UDK_DelUserPwd(\"\")"}},
        {kDialog,
         "AddLastUserPwds",
         kSS,
         {java->text(u"ann"), java->text(u"pw \U0001F511")},
         {"UDK_AddLastUserPwds(\"ann\", \"pw \xf0\x9f\x94\x91\")"}},
    };
    for (const auto& c : kCases) {
        java->callVoid(c.className, c.method, c.signature, c.arguments);
        EXPECT_EQ(Calls(), c.expected) << c.method;
        EXPECT_EQ(lua_gettop(L()), 0) << c.method;
    }
}

// The two calls of several texts say so in the log first; no text argument
// is ever logged (they carry names, passwords and tokens).
TEST_F(EntryPointsTest, LogLinesNameTheCallNeverItsTexts) {
    mobrel_test::CapturedOutput out(1);
    java->callVoid(kBridge, "CallLuaFunctionVSSS",
                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                   {java->text(u"f"), java->text(u"secret-a"), java->text(u"secret-b")});
    java->callVoid(
        kBridge, "CallLuaFunctionVSSSS",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        {java->text(u"f"), java->text(u"secret-a"), java->text(u"secret-b"), java->text(u"c")});
    java->callVoid(kDialog, "AddLastUserPwds", "(Ljava/lang/String;Ljava/lang/String;)V",
                   {java->text(u"ann"), java->text(u"secret-pw")});
    std::string log = out.text();
    EXPECT_EQ(log, "[qvr] call Java_org_corvalenth_lib_QVRNativeBridge_CallLuaFunctionVSSS\n"
                   "[qvr] call lua fun vsss\n"
                   "[qvr]Call lua fun:f\n"
                   "[qvr] call Java_org_corvalenth_lib_QVRNativeBridge_CallLuaFunctionVSSSS\n"
                   "[qvr]Call lua fun:f\n"
                   "[qvr] call lua fun vsss\n"
                   "[qvr]Call lua fun:UDK_AddLastUserPwds\n");
    EXPECT_EQ(log.find("secret"), std::string::npos);
}

// Results: a boolean as the function's truth, a text as the function's text;
// a function that gives no text, or fails, answers "" and false.
TEST_F(EntryPointsTest, ResultsComeBackToJava) {
    const char* kBoolean = "(Ljava/lang/String;)Z";
    const char* kText = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";
    EXPECT_TRUE(
        java->callBoolean(kBridge, "CallBooleanLuaFunction", kBoolean, {java->text(u"yes")}));
    EXPECT_FALSE(
        java->callBoolean(kBridge, "CallBooleanLuaFunction", kBoolean, {java->text(u"no")}));
    mobrel_test::CapturedOutput out(1);
    EXPECT_FALSE(
        java->callBoolean(kBridge, "CallBooleanLuaFunction", kBoolean, {java->text(u"missing")}));
    EXPECT_EQ(java->callText(kBridge, "CallStringLuaOnePar", kText,
                             {java->text(u"echo"), java->text(u"\u4e2d\U0001F600")}),
              u"echo:\u4e2d\U0001F600");
    EXPECT_EQ(java->callText(kBridge, "CallStringLuaOnePar", kText,
                             {java->text(u"nothing"), java->text(nullptr)}),
              u"");
    EXPECT_EQ(java->callText(kBridge, "CallStringLuaOnePar", kText,
                             {java->text(u"missing"), java->text(u"x")}),
              u"");
    EXPECT_EQ(Calls(),
              (Noted{"yes()", "no()", "echo(\"\xe4\xb8\xad\xf0\x9f\x98\x80\")", "nothing(\"\")"}));
    EXPECT_NE(out.text().find("error running function:"), std::string::npos);
}

// The crash report goes to the scripts and the answer is always 0, whether
// or not the scripts take it.
TEST_F(EntryPointsTest, SendCrashReportToServerAlwaysAnswersZero) {
    const char* kSignature = "(Ljava/lang/String;)I";
    EXPECT_EQ(
        java->callInt(kBridge, "SendCrashReportToServer", kSignature, {java->text(u"report")}), 0);
    EXPECT_EQ(Calls(), Noted{"sendPreviousReportsToServer(\"report\")"});
    Run("sendPreviousReportsToServer = nil");
    mobrel_test::CapturedOutput out(1);
    EXPECT_EQ(java->callInt(kBridge, "SendCrashReportToServer", kSignature, {java->text(nullptr)}),
              0);
}

TEST_F(EntryPointsTest, Is91OpenPlatformAsksTheScripts) {
    Run("is91 = true");
    EXPECT_TRUE(java->callBoolean(kBridge, "Is91OpenPlatform", "()Z"));
    Run("is91 = false");
    EXPECT_FALSE(java->callBoolean(kBridge, "Is91OpenPlatform", "()Z"));
    EXPECT_EQ(Calls(), (Noted{"G_Is91Platform()", "G_Is91Platform()"}));
}

// The game configuration script runs with the binding module open; then the
// account object reads its addresses back from the scripts, asking the
// platform questions first.
TEST_F(EntryPointsTest, LoadGameConfigRunsTheConfigurationScript) {
    eng::FileUtils::createDirectory(scripts.file("publicscript"));
    mobrel_test::writeFile(scripts.file("publicscript/gameconfig.lua"),
                           "record('gameconfig', type(CallFunManager))");
    mobrel_test::CapturedOutput out(1);
    java->callVoid(kBridge, "LoadGameConfig", "()V");
    EXPECT_EQ(Calls(), (Noted{"gameconfig(\"table\")", "G_Is91Platform()"}));
}

// The stored boolean settings are the engine's, the store the scripts use.
TEST_F(EntryPointsTest, BooleanSettingsAreTheEnginesStoredSettings) {
    const char* kGet = "(Ljava/lang/String;)Z";
    const char* kSet = "(Ljava/lang/String;Z)V";
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    EXPECT_FALSE(
        java->callBoolean(kBridge, "GetBoolUserDefault", kGet, {java->text(u"system_var2")}));
    java->callVoid(kBridge, "SetBoolUserDefault", kSet,
                   {java->text(u"system_var2"), JavaStaticCalls::flag(true)});
    EXPECT_TRUE(settings->getBoolForKey("system_var2"));
    EXPECT_TRUE(
        java->callBoolean(kBridge, "GetBoolUserDefault", kGet, {java->text(u"system_var2")}));
    settings->setBoolForKey("\xe9\x9f\xb3", true);
    EXPECT_TRUE(java->callBoolean(kBridge, "GetBoolUserDefault", kGet, {java->text(u"\u97f3")}));
    java->callVoid(kBridge, "SetBoolUserDefault", kSet,
                   {java->text(u"system_var2"), JavaStaticCalls::flag(false)});
    EXPECT_FALSE(settings->getBoolForKey("system_var2", true));
}

// The loading indicator of the Java side, shown with an empty message.
TEST_F(EntryPointsTest, LoadingIndicatorWithAnEmptyMessage) {
    mobrel_test::CapturedOutput err(2);
    mobrel_test::CapturedOutput out(1);
    java->callVoid(kBridge, "StartLoading", "()V");
    java->callVoid(kBridge, "StopLoading", "()V");
    EXPECT_EQ(out.text(), "[qvr] start loading\n[qvr] stop loading\n");
    EXPECT_EQ(err.text(), "loading: shown \"\"\nloading: hidden\n");
}

// The login dialog's saved-account list: kind 1 the name, 2 the password,
// any other kind or a position past the list "".
TEST_F(EntryPointsTest, SavedAccountListForTheLoginDialog) {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setStringForKey("username_0", "ann");
    settings->setStringForKey("password_0", "legacy-ann");
    settings->setStringForKey("username_2", "\xe5\xbc\xa0\xe4\xb8\x89");
    settings->setStringForKey("password_2", "legacy-\xf0\x9f\x94\x91");
    EXPECT_EQ(java->callInt(kDialog, "GetSavedUserPwdsCount", "()I"), 2);
    auto byPosition = [&](int position, int kind) {
        return java->callText(kDialog, "GetLastUserPwdByPos", "(II)Ljava/lang/String;",
                              {JavaStaticCalls::number(position), JavaStaticCalls::number(kind)});
    };
    EXPECT_EQ(byPosition(0, 1), u"ann");
    EXPECT_EQ(byPosition(0, 2), u"legacy-ann");
    EXPECT_EQ(byPosition(1, 1), u"\u5f20\u4e09");
    EXPECT_EQ(byPosition(1, 2), u"legacy-\U0001F511");
    for (int kind : {0, 3, -1})
        EXPECT_EQ(byPosition(0, kind), u"") << kind;
    for (int position : {2, 10, -1})
        EXPECT_EQ(byPosition(position, 1), u"") << position;
}

// Another Java thread (a dialog's) hands InputOk to the renderer queue; it
// runs on the renderer's thread at the start of the next frame.
TEST_F(EntryPointsTest, TheRendererQueueRunsCallsOnTheRenderersThread) {
    std::thread dialog([] {
        JNIEnv* env = eng::JniHelper::getEnv();
        JavaStaticCalls calls(env);
        calls.callVoid(kActivity, "answerInputDialog", "(Ljava/lang/String;Ljava/lang/String;)V",
                       {calls.text(u"first"), calls.text(u"second")});
    });
    dialog.join();
    EXPECT_EQ(Calls(), Noted());
    DrawFrame();
    EXPECT_EQ(Calls(), Noted{"input_callback_function(\"first\", \"second\")"});
    EXPECT_EQ(g_luaThread, std::this_thread::get_id());
    DrawFrame();
    EXPECT_EQ(Calls(), Noted());
}

// What was queued when the engine went is dropped, and so is what is queued
// after: nothing may call into a destroyed engine, even if a frame followed.
TEST_F(EntryPointsTest, QueuedCallsDieWithTheEngine) {
    const char* kAnswer = "(Ljava/lang/String;Ljava/lang/String;)V";
    java->callVoid(kActivity, "answerInputDialog", kAnswer, {java->text(u"a"), java->text(u"b")});
    CallActivity("onDestroy", "()V");
    java->callVoid(kActivity, "answerInputDialog", kAnswer, {java->text(u"c"), java->text(u"d")});
    lua_register(L(), "note_thread", NoteThread);
    Run(kRecorders);
    DrawFrame();
    EXPECT_EQ(Calls(), Noted());
}

} // namespace
