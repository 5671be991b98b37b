// The platform facade as scripts call it, against the recording doubles of
// the Java side in a real JVM: which Java method each operation reaches, with
// which arguments (scripts' nil as null, the default input hint), and what
// comes back to the script.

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

using mobrel_test::CallRecorderClient;

class CrossPlatformCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env = mobrel_test::TestJvmEnv(MOBREL_TEST_CLASS_PATH);
        ASSERT_TRUE(m_env);
        recorder = std::make_unique<CallRecorderClient>(m_env);
        recorder->reset();
        register_all_mobrel(L());
        lua_settop(L(), 0);
    }
    void TearDown() override {
        eng::LuaEngine::destroyInstance();
        if (m_env) {
            EXPECT_FALSE(m_env->ExceptionCheck());
        }
    }

    static lua_State* L() { return eng::LuaEngine::getInstance()->getLuaStack()->getLuaState(); }

    // Runs code (its log lines kept out of the test's output); the text of
    // the global `result` afterwards, "nil" for none.
    std::string Run(const std::string& code) {
        mobrel_test::CapturedOutput out(1);
        std::string result;
        if (luaL_dostring(L(), ("result = nil " + code).c_str()) != 0) {
            result = std::string("error: ") + lua_tostring(L(), -1);
        } else {
            lua_getglobal(L(), "tostring");
            lua_getglobal(L(), "result");
            lua_call(L(), 1, 1);
            result = lua_tostring(L(), -1);
        }
        lua_settop(L(), 0);
        return result;
    }

    std::unique_ptr<CallRecorderClient> recorder;

private:
    JNIEnv* m_env = nullptr;
};

const char kInputDialog[] =
    "CGameDialog.OpenInputDialog(IILjava/lang/String;Ljava/lang/String;)V 1 2 \"name\" ";
// "请输入", as the recorder shows UTF-16 units outside ASCII.
const char kDefaultHint[] = "\"\\u8bf7\\u8f93\\u5165\"";

// A hint that is missing or nil becomes "请输入"; a given one is passed on.
TEST_F(CrossPlatformCallsTest, TheInputDialogGetsTheDefaultHint) {
    const struct {
        const char* code;
        std::string call;
    } kCases[] = {
        {"CCrossPlatform:OpenInputDialog(1, 2, 'name')", kInputDialog + std::string(kDefaultHint)},
        {"CCrossPlatform:OpenInputDialog(1, 2, 'name', nil)",
         kInputDialog + std::string(kDefaultHint)},
        {"CCrossPlatform:OpenInputDialog(1, 2, 'name', 'your name')",
         kInputDialog + std::string("\"your name\"")},
    };
    for (const auto& c : kCases) {
        Run(c.code);
        EXPECT_EQ(recorder->takeCalls(), c.call) << c.code;
    }
}

// The indicator Java shows is hidden only by the stop of its own key, once.
TEST_F(CrossPlatformCallsTest, OnlyTheCurrentKeyHidesTheIndicator) {
    Run("CCrossPlatform:StartIdxLoading('bag', 'wait') CCrossPlatform:StopIdxLoading('shop')");
    EXPECT_EQ(recorder->takeCalls(), "CGameDialog.ShowProcessing(Ljava/lang/String;)V \"wait\"");
    Run("CCrossPlatform:StopIdxLoading('bag')");
    EXPECT_EQ(recorder->takeCalls(), "CGameDialog.DissmissProcessing()V");
    Run("CCrossPlatform:StopIdxLoading('bag')");
    EXPECT_EQ(recorder->takeCalls(), "");
}

// Each operation reaches its Java method with the script's arguments, nil as
// null, and hands the Java result back to the script.
TEST_F(CrossPlatformCallsTest, OperationsReachTheirJavaMethods) {
    recorder->willReturnBoolean("QVRNativeBridge.IfFileExist(Ljava/lang/String;)Z", true);
    recorder->willReturnDouble("QVRNativeBridge.QueryUsedMemory()D", 12.5);
    recorder->willReturnDouble("QVRNativeBridge.QueryUseableMemory()D", 300);
    recorder->willReturn("QVRNativeBridge.GetDevicesID()Ljava/lang/String;", u"device-7");
    recorder->willReturn("QVRNativeBridge.GetDeviceInfo()Ljava/lang/String;", u"a phone");
    const struct {
        const char* code;
        const char* calls;
        const char* result;
    } kCases[] = {
        {"CCrossPlatform:StartLoading()", "CGameDialog.ShowProcessing(Ljava/lang/String;)V \"\"",
         "nil"},
        {"CCrossPlatform:StartLoading(nil)", "CGameDialog.ShowProcessing(Ljava/lang/String;)V \"\"",
         "nil"},
        {"CCrossPlatform:StopLoading()", "CGameDialog.DissmissProcessing()V", "nil"},
        {"CCrossPlatform:CheckUpdate()", "QVRNativeBridge.Jni_CheckUpdate(Z)V false", "nil"},
        {"CCrossPlatform:CheckUpdate(true)", "QVRNativeBridge.Jni_CheckUpdate(Z)V true", "nil"},
        {"CCrossPlatform:CheckReleaseApk()", "QVRNativeBridge.Jni_ReleaseApk()V", "nil"},
        {"CCrossPlatform:SetReleasePercent()", "QVRNativeBridge.Jni_SetReleasePercent()V", "nil"},
        {"result = CCrossPlatform:IsFileExist('save.dat')",
         "QVRNativeBridge.IfFileExist(Ljava/lang/String;)Z \"save.dat\"", "true"},
        {"result = CCrossPlatform:GetUsedMemory()", "QVRNativeBridge.QueryUsedMemory()D", "12.5"},
        {"result = CCrossPlatform:GetUseableMemory()", "QVRNativeBridge.QueryUseableMemory()D",
         "300"},
        {"result = CCrossPlatform:GetDevicesSoleID()",
         "QVRNativeBridge.GetDevicesID()Ljava/lang/String;", "device-7"},
        {"result = CCrossPlatform:GetDeviceInfo()",
         "QVRNativeBridge.GetDeviceInfo()Ljava/lang/String;", "a phone"},
        {"CCrossPlatform:AccountLogin91() CCrossPlatform:Open91Center() "
         "CCrossPlatform:Open91BBS()",
         "QVRNativeBridge.AccountLogin91()V\nQVRNativeBridge.Open91Center()V\n"
         "QVRNativeBridge.Open91BBS()V",
         "nil"},
        {"CCrossPlatform:SetNotifications(4, 'title', nil) CCrossPlatform:CancelNotifications(4) "
         "CCrossPlatform:ClearIconBadegNumber()",
         "CLocalNotification.SetNotificationAlarm(ILjava/lang/String;Ljava/lang/String;)V 4 "
         "\"title\" null\nCLocalNotification.CancelNotification(I)V 4\n"
         "CLocalNotification.ClearAllNotification()V",
         "nil"},
        {"CCrossPlatform:AuthorizeSinaWeibo() CCrossPlatform:AuthSinaWeibo()",
         "QVRNativeBridge.AuthorizeSinaWeibo()V\nQVRNativeBridge.Sina_Authorize()V", "nil"},
        {"CCrossPlatform:UpdateWeiboString('hi') CCrossPlatform:UpdateWeiboStrAndPic('hi', nil)",
         "QVRNativeBridge.UpdateWeiboString(Ljava/lang/String;)V \"hi\"\n"
         "QVRNativeBridge.UpdateWeiboString(Ljava/lang/String;Ljava/lang/String;)V \"hi\" null",
         "nil"},
        {"CCrossPlatform:InitShareSDK() CCrossPlatform:StopShareSDK() "
         "CCrossPlatform:Share_Content_To_Platform(2, 'a', nil, 'c', 'd')",
         "QVRNativeBridge.InitShareSDK()V\nQVRNativeBridge.StopShareSDK()V\n"
         "QVRNativeBridge.Share_Content_To_Platform(ILjava/lang/String;Ljava/lang/String;"
         "Ljava/lang/String;Ljava/lang/String;)V 2 \"a\" null \"c\" \"d\"",
         "nil"},
        // Other platforms' services reach no Java method.
        {"CCrossPlatform:SDKinit91() CCrossPlatform:AccountLogin91Nd() "
         "CCrossPlatform:ShowToolBar(true) CCrossPlatform:YM_event('a', 'b')",
         "", "nil"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(Run(c.code), c.result) << c.code;
        EXPECT_EQ(recorder->takeCalls(), c.calls) << c.code;
    }
}

} // namespace
