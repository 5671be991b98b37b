// The update downloader's Java calls as scripts make them, against the
// recording doubles of the Java side in a real JVM: the version with "_"
// read as ".", the load path passed through and logged.

#include <gtest/gtest.h>

#include <lua.hpp>
#include <memory>
#include <string>

#include "Classes/lua/lua_mobrel_auto.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"
#include "tests/jni/CallRecorderClient.h"
#include "tests/jni/TestJvm.h"
#include "tests/support/CapturedOutput.h"

namespace {

// These strings serve twice: as the key under which a test sets the answer, and as the text the
// recorder reports for the call, with any arguments after it.
const char kVersionCall[] = "QVRNativeBridge.GetCurVersionString()Ljava/lang/String;";
const char kLoadPathCall[] =
    "QVRNativeBridge.GetLoadFilePath(Ljava/lang/String;)Ljava/lang/String;";

class UpdateCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env = mobrel_test::TestJvmEnv(MOBREL_TEST_CLASS_PATH);
        ASSERT_TRUE(m_env);
        recorder = std::make_unique<mobrel_test::CallRecorderClient>(m_env);
        recorder->reset();
        register_all_mobrel(L());
        // Drops whatever registration left on the Lua stack, so each test starts with an empty
        // one.
        lua_settop(L(), 0);
    }
    // The next test's first L() then works on a new engine, and globals such as `result` do not
    // carry over.
    void TearDown() override { eng::LuaEngine::destroyInstance(); }

    static lua_State* L() { return eng::LuaEngine::getInstance()->getLuaStack()->getLuaState(); }

    // The text the code leaves in the global `result`; log in the log.
    std::string Run(const std::string& code) {
        mobrel_test::CapturedOutput out(1);
        // EXPECT and not ASSERT, because a fatal assertion cannot return from a function that has
        // a result. After a script error the steps below still run and clear the stack.
        EXPECT_EQ(luaL_dostring(L(), code.c_str()), 0) << lua_tostring(L(), -1);
        lua_getglobal(L(), "result");
        // Numbers count as strings here, while nil, booleans and tables give "(none)". The text is
        // copied before the stack is cleared, since Lua owns the original.
        std::string result = lua_isstring(L(), -1) ? lua_tostring(L(), -1) : "(none)";
        lua_settop(L(), 0);
        log = out.text();
        return result;
    }

    std::unique_ptr<mobrel_test::CallRecorderClient> recorder;
    std::string log;

private:
    JNIEnv* m_env = nullptr;
};

TEST_F(UpdateCallsTest, VersionReadsUnderscoresAsDots) {
    recorder->willReturn(kVersionCall, u"2_3_14");
    EXPECT_EQ(Run("result = CUpdate:GetCurVersionString()"), "2.3.14");
    EXPECT_EQ(recorder->takeCalls(), kVersionCall);
    // The instance method gives the same dotted form as the class call above.
    EXPECT_EQ(Run("result = CUpdate:GetInstance():GetPackageVersion()"), "2.3.14");
}

TEST_F(UpdateCallsTest, LoadPathComesFromJavaAndIsLogged) {
    recorder->willReturn(kLoadPathCall, u"/data/files/publicscript/news.lua");
    EXPECT_EQ(Run("result = CUpdate:GetLoadFilePath('publicscript/news.lua')"),
              "/data/files/publicscript/news.lua");
    EXPECT_EQ(recorder->takeCalls(), kLoadPathCall + std::string(" \"publicscript/news.lua\""));
    EXPECT_EQ(log, "[qvr]/data/files/publicscript/news.lua\n");
}

TEST_F(UpdateCallsTest, NetTypeIsAlwaysOneWithoutJava) {
    EXPECT_EQ(Run("result = tostring(CUpdate:new():GetNetType())"), "1");
    // An empty record shows that the answer came without any call to the recorded Java side.
    EXPECT_EQ(recorder->takeCalls(), "");
}

} // namespace
