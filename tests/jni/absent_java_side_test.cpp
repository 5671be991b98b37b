// The native core in a JVM whose class path lacks the application's Java
// classes: every call is a no-op with its neutral result, and nothing is
// left pending in the JVM.

#include <gtest/gtest.h>

#include "Classes/JavaCalls.h"
#include "tests/jni/TestJvm.h"
#include "tests/support/CapturedOutput.h"

namespace {

TEST(AbsentJavaSideTest, CallsGiveNeutralResults) {
    JNIEnv* env = mobrel_test::TestJvmEnv(MOBREL_TEST_CLASS_PATH);
    ASSERT_TRUE(env);
    mobrel_test::CapturedOutput err(2);
    EXPECT_FALSE(JH_IsFileExist("a.lua"));
    EXPECT_EQ(JH_GetDeviceInfo(), "");
    EXPECT_EQ(JH_GetUpdateStep(), 0);
    EXPECT_EQ(JH_GetUsedMemory(), 0.0);
    JH_StopLoading();
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_NE(err.text().find("class org/corvalenth/lib/CGameDialog not found"), std::string::npos);
}

} // namespace
