// The application's Java side for the desktop, reached through the native
// core's Java calls in a real JVM: downloaded files replace packaged ones,
// file helpers work on real files, device and memory figures are the
// machine's, and what a device would show is one line on standard error.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/JavaCalls.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/JniLocalRef.h"
#include "engine/platform/FileUtils.h"
#include "tests/jni/TestJvm.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TempDir.h"

namespace {

using mobrel_test::readFile;
using mobrel_test::writeFile;

// The Java activity made as the host makes it, with a fresh writable
// directory and a fresh packaged script root as the engine's search path.
class DesktopJavaSideTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env = mobrel_test::TestJvmEnv(MOBREL_TEST_CLASS_PATH);
        ASSERT_TRUE(m_env);
        ASSERT_TRUE(makeActivity(writable.path()));
        eng::FileUtils::getInstance()->addSearchPath(packaged.path(), true);
    }
    void TearDown() override {
        eng::FileUtils::destroyInstance();
        if (m_env) {
            EXPECT_FALSE(m_env->ExceptionCheck());
        }
    }

    std::string writablePath() const {
        return writable.path().substr(0, writable.path().size() - 1);
    }

    mobrel_test::TempDir writable;
    mobrel_test::TempDir packaged;

private:
    bool makeActivity(const std::string& directory) {
        eng::JniLocalRef<jclass> type(m_env,
                                      m_env->FindClass("org/corvalenth/lib/DesktopActivity"));
        if (!type.get()) return false;
        jmethodID constructor = m_env->GetMethodID(type.get(), "<init>", "(Ljava/lang/String;)V");
        eng::JniLocalRef<jstring> path(m_env,
                                       eng::JniHelper::newJavaString(m_env, directory.c_str()));
        eng::JniLocalRef<jobject> activity(m_env,
                                           m_env->NewObject(type.get(), constructor, path.get()));
        return activity.get() != nullptr;
    }

    JNIEnv* m_env = nullptr;
};

// The loader asks the Java side where a resource is: the packaged path until
// a downloaded copy exists in the writable directory, then that copy.
TEST_F(DesktopJavaSideTest, ADownloadedFileReplacesThePackagedOne) {
    const char kScript[] = "publicscript/level.lua";
    eng::FileUtils::createDirectory(packaged.file("publicscript"));
    writeFile(packaged.file(kScript), "packaged");
    eng::FileUtils* files = eng::FileUtils::getInstance();

    std::string before = JH_GetLoadFilePath(kScript);
    EXPECT_EQ(before, kScript);
    EXPECT_EQ(readFile(files->fullPathForFilename(before)), "packaged");

    eng::FileUtils::createDirectory(writable.file("publicscript"));
    writeFile(writable.file(kScript), "downloaded");
    std::string after = JH_GetLoadFilePath(kScript);
    EXPECT_EQ(after, writable.file(kScript));
    EXPECT_EQ(readFile(files->fullPathForFilename(after)), "downloaded");
}

// Paths of the writable directory; relative file names are taken from it.
TEST_F(DesktopJavaSideTest, FilesLiveInTheWritableDirectory) {
    EXPECT_EQ(JH_GetAbsolutePath(), writablePath());
    EXPECT_EQ(JH_GetScreenShotDir(), writable.file("screenshots/"));
    EXPECT_TRUE(eng::FileUtils::isDirectoryExist(writable.file("screenshots")));
    EXPECT_EQ(JH_GetSDPath(), writablePath());
    SetDirInSDCard("/media/card/game");
    EXPECT_EQ(JH_GetSDPath(), "/media/card/game");
    SetDirInSDCard(nullptr);

    writeFile(writable.file("saved.dat"), "x");
    EXPECT_TRUE(JH_IsFileExist("saved.dat"));
    EXPECT_TRUE(JH_IsFileExist(writable.file("saved.dat").c_str()));
    EXPECT_FALSE(JH_IsFileExist("missing.dat"));
    EXPECT_FALSE(JH_IsFileExist(nullptr));
}

// The screenshot copy: an existing target is replaced only when asked.
TEST_F(DesktopJavaSideTest, CopyFileCopiesIntoNewDirectories) {
    writeFile(writable.file("shot.png"), "new");
    std::string target = writable.file("gallery/shot.png");
    JH_CopyFile(writable.file("shot.png").c_str(), target.c_str(), true);
    EXPECT_EQ(readFile(target), "new");
    writeFile(writable.file("shot.png"), "newer");
    JH_CopyFile(writable.file("shot.png").c_str(), target.c_str(), false);
    EXPECT_EQ(readFile(target), "new");
    JH_CopyFile(writable.file("shot.png").c_str(), target.c_str(), true);
    EXPECT_EQ(readFile(target), "newer");
}

TEST_F(DesktopJavaSideTest, UrlencodeEncodesUtf8) {
    EXPECT_EQ(JH_Urlencode("a b&c=\xc3\xbc"), "a+b%26c%3D%C3%BC");
    EXPECT_EQ(JH_Urlencode(nullptr), "");
}

// Device and memory figures come from the machine.
TEST_F(DesktopJavaSideTest, DeviceFiguresAreTheMachines) {
    EXPECT_NE(JH_GetDeviceInfo().find("Linux"), std::string::npos);
    std::string id = JH_GetDeviceSoleID();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(JH_GetDeviceSoleID(), id);
    EXPECT_GT(JH_GetUsedMemory(), 0.0);
    EXPECT_GT(JH_GetUseableMemory(), 0.0);
    EXPECT_EQ(JH_GetCurVersionString(), "1.0.0");
    EXPECT_EQ(JH_GetUpdateStep(), 0);
    EXPECT_FALSE(JH_Is_Share_Authorized(1));
}

// What a device shows is one line on standard error; passwords never are.
TEST_F(DesktopJavaSideTest, WhatADeviceShowsIsOneLineOnStandardError) {
    const struct {
        std::function<void()> call;
        const char* line;
    } kShown[] = {
        {[] { JH_StartLoading("\xe8\xaf\xb7\xe7\xa8\x8d\xe5\x80\x99"); },
         "loading: shown \"\xe8\xaf\xb7\xe7\xa8\x8d\xe5\x80\x99\"\n"},
        {[] { JH_StopLoading(); }, "loading: hidden\n"},
        {[] { JH_OpenInputDialog(1, 2, "name", nullptr); },
         "dialog: input 1 2 \"name\", hint null\n"},
        {[] { JH_OpenLoginDialog("ann", "secret"); }, "dialog: login, account \"ann\"\n"},
        {[] { JH_OpenRegistDlg("bob", "secret"); }, "dialog: registration, account \"bob\"\n"},
        {[] { JH_OpenLoginMsgDlg("wrong password"); },
         "dialog: login message \"wrong password\"\n"},
        {[] { JH_SetNotificationAlarm(4, "t", "b"); }, "notification: alarm 4 \"t\" \"b\"\n"},
        {[] { JH_CancelNotification(4); }, "notification: alarm 4 cancelled\n"},
        {[] { JH_Share_Content_To_Platform(2, "a", "b", "c", "d"); },
         "share: platform 2: \"a\" \"b\" \"c\" \"d\"\n"},
        {[] { JH_UpdateWeiboStrAndPic("hi", "p.png"); },
         "share: Sina Weibo status \"hi\" with picture \"p.png\"\n"},
    };
    for (const auto& shown : kShown) {
        mobrel_test::CapturedOutput err(2);
        shown.call();
        EXPECT_EQ(err.text(), shown.line);
    }
}

} // namespace
