// The facade's paths through the application's real desktop Java side in a
// JVM under -Xcheck:jni: the engine's message box as a line on standard
// error, the UpdateManager entry point called from Java, and the desktop's
// extraction of the packaged images on a Java thread of its own.

#include <gtest/gtest.h>

#include <string>

#include "Classes/CLogManager.h"
#include "Classes/JavaCalls.h"
#include "engine/app/MessageBox.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/JniLocalRef.h"
#include "engine/platform/PackagePath.h"
#include "engine/scene/Director.h"
#include "tests/jni/TestJvm.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/DemoPackage.h"
#include "tests/support/TempDir.h"

namespace {

using mobrel_test::readFile;

const std::string kImages = MOBREL_DEMO_IMAGES;

class DesktopFacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env = mobrel_test::TestJvmEnv(MOBREL_TEST_CLASS_PATH);
        ASSERT_TRUE(m_env);
    }
    void TearDown() override {
        eng::setPackagePath("");
        eng::Director::destroyInstance();
        eng::AutoreleasePool::getInstance()->clear();
        if (m_env) {
            EXPECT_FALSE(m_env->ExceptionCheck());
        }
    }

    // Calls the static Java method (access is not checked through JNI);
    // argument is a text or absent.
    void CallJava(const char* className, const char* method, const char* signature,
                  const char* argument = nullptr, bool hasArgument = false) {
        eng::JniLocalRef<jclass> type(m_env, m_env->FindClass(className));
        ASSERT_TRUE(type.get()) << className;
        jmethodID id = m_env->GetStaticMethodID(type.get(), method, signature);
        ASSERT_TRUE(id) << method;
        eng::JniLocalRef<jstring> text(m_env, eng::JniHelper::newJavaString(m_env, argument));
        if (hasArgument)
            m_env->CallStaticVoidMethod(type.get(), id, text.get());
        else
            m_env->CallStaticVoidMethod(type.get(), id);
        EXPECT_FALSE(eng::JniHelper::clearPendingException(m_env)) << method;
    }

    void ReleaseApkFromJava(const char* directory) {
        CallJava("org/corvalenth/lib/UpdateManager", "ReleaseApk", "(Ljava/lang/String;)V",
                 directory, true);
    }

    int CountPercentEvents() {
        int events = 0;
        eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
        auto* listener = dispatcher->addCustomEventListener("set_release_percent",
                                                            [&](eng::EventCustom*) { ++events; });
        eng::Director::getInstance()->getScheduler()->update(0);
        dispatcher->removeEventListener(listener);
        return events;
    }

    mobrel_test::TempDir dir;

private:
    JNIEnv* m_env = nullptr;
};

TEST_F(DesktopFacadeTest, TheMessageBoxIsOneLineOnStandardError) {
    const struct {
        const char* message;
        const char* title;
        const char* line;
    } kBoxes[] = {
        {"背包已满", "提示", "message box: [提示] 背包已满\n"},
        {nullptr, nullptr, "message box: [] \n"},
    };
    for (const auto& box : kBoxes) {
        mobrel_test::CapturedOutput err(2);
        eng::messageBox(box.message, box.title);
        EXPECT_EQ(err.text(), box.line);
    }
}

// The formatted message is shown under "MB", at most 2047 bytes, never cut
// inside a character.
TEST_F(DesktopFacadeTest, LogMessagesBoxCutsAtACharacterWithin2047Bytes) {
    const std::string a2046(2046, 'a');
    const struct {
        std::string message;
        std::string shown;
    } kCases[] = {
        {"3 apples", "3 apples"},
        {std::string(2047, 'a'), std::string(2047, 'a')},
        {std::string(3000, 'a'), std::string(2047, 'a')},
        {a2046 + "中", a2046},
        {std::string(2044, 'a') + "中", std::string(2044, 'a') + "中"},
    };
    for (const auto& c : kCases) {
        mobrel_test::CapturedOutput err(2);
        sLogMan()->LogMessagesBox("%s", c.message.c_str());
        EXPECT_EQ(err.text(), "message box: [MB] " + c.shown + "\n") << c.message.size();
    }
}

// Java calls the entry point: the packaged images land in the directory it
// gives; a null directory extracts nothing.
TEST_F(DesktopFacadeTest, UpdateManagerReleaseApkExtractsIntoTheGivenDirectory) {
    eng::setPackagePath(MOBREL_DEMO_PACKAGE);
    std::string target = dir.file("images/");
    ReleaseApkFromJava(target.c_str());
    EXPECT_EQ(readFile(target + "Image/sheet.png"), readFile(kImages + "/sheet.png"));
    EXPECT_EQ(readFile(target + "Image/sheet.plist"), readFile(kImages + "/sheet.plist"));
    EXPECT_EQ(CountPercentEvents(), mobrel_test::ReleasePercentEventsOfDemoPackage(kImages));

    mobrel_test::CapturedOutput out(1);
    ReleaseApkFromJava(nullptr);
    EXPECT_EQ(out.text(), "[qvr] ReleaseApk: no target directory given, nothing extracted\n");
}

// Jni_ReleaseApk starts the extraction into the writable directory on a Java
// thread; the activity waits for it before the engine ends.
TEST_F(DesktopFacadeTest, JniReleaseApkExtractsIntoTheWritableDirectoryInTheBackground) {
    eng::setPackagePath(MOBREL_DEMO_PACKAGE);
    std::string writable = dir.path().substr(0, dir.path().size() - 1);
    CallJava("org/corvalenth/lib/QVRNativeBridge", "useWritableDirectory", "(Ljava/lang/String;)V",
             writable.c_str(), true);
    std::string shown;
    {
        mobrel_test::CapturedOutput err(2);
        JH_ReleaseApk();
        CallJava("org/corvalenth/lib/AssetExtraction", "await", "()V");
        shown = err.text();
    }
    EXPECT_EQ(shown, "update: asset extraction into " + dir.path() + " started\n" +
                         "update: asset extraction into " + dir.path() + " finished\n");
    EXPECT_EQ(readFile(dir.file("Image/sheet.png")), readFile(kImages + "/sheet.png"));
    EXPECT_EQ(CountPercentEvents(), mobrel_test::ReleasePercentEventsOfDemoPackage(kImages));
}

} // namespace
