// The activity's touches and keys through the engine's Java renderer in a
// real JVM under -Xcheck:jni: each Java method reaches the director on the
// calling thread, with screen pixels (origin top left) turned into design
// points, and only the back and menu keys are taken from the platform.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"
#include "engine/jni/JniLocalRef.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/jni/TestJvm.h"
#include "tests/support/GLFrame.h"

namespace {

// The frame is 80 by 60 with one design point per pixel, so only y changes on the way in: it
// becomes 60 minus the pixel y, and a touch at pixel (10, 5) is expected at 10,55.
constexpr int kWidth = 80;
constexpr int kHeight = 60;
constexpr jint kAndroidKeyBack = 4;
constexpr jint kAndroidKeyMenu = 82;
constexpr jint kAndroidKeyVolumeUp = 24;

class RendererInputTest : public ::testing::Test {
protected:
    // A failed assertion or a skip returns from here and the test body does not run, but TearDown
    // still does. The members it releases therefore stay null until their own step has succeeded.
    void SetUp() override {
        m_env = mobrel_test::TestJvmEnv(MOBREL_TEST_CLASS_PATH);
        ASSERT_TRUE(m_env);
        if (!m_frame.ready()) GTEST_SKIP() << "no GL context";
        m_frame.show(eng::Scene::create());
        m_frame.step();
        listen();
        m_type = m_env->FindClass("org/corvalenth/eng/EngineRenderer");
        ASSERT_TRUE(m_type);
        jmethodID constructor = m_env->GetMethodID(m_type, "<init>", "(Ljava/lang/Object;)V");
        // The constructor's single Object parameter is given null, so these tests run without an
        // activity behind the renderer.
        m_renderer = m_env->NewObject(m_type, constructor, nullptr);
        ASSERT_TRUE(m_renderer);
    }
    // The helpers below do not look for Java exceptions after their calls, so one left pending by
    // any of them is reported here. After a skip the environment is set but both references are
    // still null.
    void TearDown() override {
        if (!m_env) return;
        EXPECT_FALSE(m_env->ExceptionCheck());
        if (m_renderer) m_env->DeleteLocalRef(m_renderer);
        if (m_type) m_env->DeleteLocalRef(m_type);
    }

    void touch(const char* method, jint id, jfloat x, jfloat y) {
        jmethodID called = m_env->GetMethodID(m_type, method, "(IFF)V");
        m_env->CallVoidMethod(m_renderer, called, id, x, y);
    }
    // Each array gets the length of its own vector, not a shared count, so that a test can pass
    // uneven arrays on purpose.
    void touches(const char* method, std::vector<jint> ids, std::vector<jfloat> xs,
                 std::vector<jfloat> ys) {
        eng::JniLocalRef<jintArray> idArray(m_env, m_env->NewIntArray(jsize(ids.size())));
        eng::JniLocalRef<jfloatArray> xArray(m_env, m_env->NewFloatArray(jsize(xs.size())));
        eng::JniLocalRef<jfloatArray> yArray(m_env, m_env->NewFloatArray(jsize(ys.size())));
        m_env->SetIntArrayRegion(idArray.get(), 0, jsize(ids.size()), ids.data());
        m_env->SetFloatArrayRegion(xArray.get(), 0, jsize(xs.size()), xs.data());
        m_env->SetFloatArrayRegion(yArray.get(), 0, jsize(ys.size()), ys.data());
        jmethodID called = m_env->GetMethodID(m_type, method, "([I[F[F)V");
        m_env->CallVoidMethod(m_renderer, called, idArray.get(), xArray.get(), yArray.get());
    }
    // The result is the renderer's answer to the platform: true means the key was taken, false
    // leaves it to the platform.
    bool key(const char* method, jint code) {
        jmethodID called = m_env->GetMethodID(m_type, method, "(I)Z");
        return m_env->CallBooleanMethod(m_renderer, called, code) == JNI_TRUE;
    }

    // Events in order of arrival, from note() and the key listener. Tests compare the whole list,
    // so a missing, extra or reordered event fails them.
    std::vector<std::string> seen;

private:
    // Coordinates are cut to whole numbers for the text, so a fraction of a point does not show in
    // the comparison.
    void note(const char* phase, eng::Touch* touch) {
        eng::Vec2 at = touch->getLocation();
        seen.push_back(std::string(phase) + " " + std::to_string(touch->getID()) + " at " +
                       std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
    }
    void listen() {
        auto* touches = eng::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
            note("began", touch);
            // Every touch is accepted, and the tests expect the later phases of the same id to
            // follow through the other callbacks.
            return true;
        };
        touches->onTouchMoved = [this](eng::Touch* touch, eng::Event*) { note("moved", touch); };
        touches->onTouchEnded = [this](eng::Touch* touch, eng::Event*) { note("ended", touch); };
        touches->onTouchCancelled = [this](eng::Touch* touch, eng::Event*) {
            note("cancelled", touch);
        };
        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](eng::EventKeyboard::KeyCode code, eng::Event*) {
            // Any code other than back is written down as "menu", so a volume key that wrongly got
            // this far would add a second "menu" and fail the key test. Releases have no callback
            // here and leave no entry.
            seen.push_back(code == eng::EventKeyboard::KeyCode::KEY_BACK ? "back" : "menu");
        };
        eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithFixedPriority(touches, 1);
        dispatcher->addEventListenerWithFixedPriority(keys, 1);
    }

    JNIEnv* m_env = nullptr;
    // Built with the fixture, before SetUp runs, which is why SetUp asks ready() before it uses
    // the frame.
    mobrel::test::GLFrame m_frame{kWidth, kHeight};
    jclass m_type = nullptr;
    jobject m_renderer = nullptr;
};

// With a height of 60, pixel y 5, 50, 15 and 40 become 55, 10, 45 and 20. Touch 1 has already
// ended when the cancel arrives, and the cancel names only touch 2.
TEST_F(RendererInputTest, TouchesReachTheDirectorInDesignPoints) {
    touch("handleActionDown", 1, 10, 5);
    touch("handleActionDown", 2, 70, 50);
    touches("handleActionMove", {1, 2}, {20, 60}, {15, 40});
    touch("handleActionUp", 1, 20, 15);
    touches("handleActionCancel", {2}, {60}, {40});
    EXPECT_EQ(seen, (std::vector<std::string>{"began 1 at 10,55", "began 2 at 70,10",
                                              "moved 1 at 20,45", "moved 2 at 60,20",
                                              "ended 1 at 20,45", "cancelled 2 at 60,20"}));
}

// Arrays of different lengths: the touches all three describe are taken.
TEST_F(RendererInputTest, UnevenTouchArraysTakeTheCommonPart) {
    touch("handleActionDown", 1, 10, 5);
    touch("handleActionDown", 2, 30, 5);
    // Only index 0 has an id, an x and a y, so touch 1 moves to 60 - 6 = 54 and touch 2 reports no
    // move.
    touches("handleActionMove", {1, 2}, {12, 32}, {6});
    EXPECT_EQ(seen, (std::vector<std::string>{"began 1 at 10,55", "began 2 at 30,55",
                                              "moved 1 at 12,54"}));
}

TEST_F(RendererInputTest, OnlyBackAndMenuKeysAreTaken) {
    EXPECT_TRUE(key("handleKeyDown", kAndroidKeyBack));
    // The release is taken as well, but it adds nothing to the list: four calls leave two entries.
    EXPECT_TRUE(key("handleKeyUp", kAndroidKeyBack));
    EXPECT_TRUE(key("handleKeyDown", kAndroidKeyMenu));
    EXPECT_FALSE(key("handleKeyDown", kAndroidKeyVolumeUp));
    EXPECT_EQ(seen, (std::vector<std::string>{"back", "menu"}));
}

} // namespace
