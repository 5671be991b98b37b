// The Java side extracts the packaged images on a thread of its own while the
// main thread runs frames: the progress events still reach the event
// dispatcher, and its listeners, on the main thread only.
#include "Classes/CCrossPlatform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/PackagePath.h"
#include "engine/scene/Director.h"
#include "tests/support/DemoPackage.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ReleaseApkThreads, ProgressEventsRunOnTheMainThread) {
    mobrel_test::TempDir dir;
    eng::setPackagePath(MOBREL_DEMO_PACKAGE);
    eng::Director* director = eng::Director::getInstance();
    const std::thread::id mainThread = std::this_thread::get_id();
    int events = 0;
    bool offTheMainThread = false;
    director->getEventDispatcher()->addCustomEventListener(
        "set_release_percent", [&](eng::EventCustom*) {
            ++events;
            offTheMainThread |= std::this_thread::get_id() != mainThread;
        });

    std::atomic<bool> extracted{false};
    std::thread extraction([&] {
        CCrossPlatform::ReleaseApk(dir.path().c_str());
        extracted = true;
    });
    while (!extracted) {
        director->getScheduler()->update(0);
        std::this_thread::yield();
    }
    extraction.join();
    director->getScheduler()->update(0);

    EXPECT_EQ(events, mobrel_test::ReleasePercentEventsOfDemoPackage(MOBREL_DEMO_IMAGES));
    EXPECT_FALSE(offTheMainThread);
    EXPECT_EQ(mobrel_test::readFile(dir.file("Image/sheet.plist")),
              mobrel_test::readFile(std::string(MOBREL_DEMO_IMAGES) + "/sheet.plist"));

    eng::setPackagePath("");
    eng::Director::destroyInstance();
    eng::AutoreleasePool::getInstance()->clear();
}

} // namespace
