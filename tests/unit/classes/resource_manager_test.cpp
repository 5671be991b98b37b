/*
 * Checks a manager that tracks textures, sprite sheets and armature files by name, type and life
 * in seconds, and lets go of them once their life is over. The tests drive it with a simulated
 * clock and with frames: advanceClock ages the records, but a release pass runs only after the
 * frames have gathered a second, which is what runPass provides. Results are read from the
 * manager's records, its log lines and the reference counts of textures, where 1 means that only
 * the cache holds the texture, 2 that a sprite does too, and 0 that it has left the cache.
 */
#include "Classes/CResourceManager.h"
#include "Classes/Global.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ArmatureDataManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/ResourceAnnouncement.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/EngineLogLines.h"
#include "tests/unit/classes/ResourceTesting.h"

namespace {

using mobrel_test::logOf;
using mobrel_test::writeFile;

class ResourceManagerTest : public mobrel_test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        // When the base class skips the test, manager stays null, which TearDown allows for.
        if (IsSkipped()) return;
        manager = new CResourceManager();
    }
    void TearDown() override {
        // Sprites that a test did not let go, for instance because an assertion ended it early,
        // are released before the manager and the base fixture are torn down.
        for (eng::Ref* held : kept)
            held->release();
        if (manager) manager->release();
        ResourceTest::TearDown();
    }

    // Frames of dt until a second has gathered, then the frame of the pass.
    void runPass() {
        frame.step(1.0f);
        // A step of 0 runs the pass without adding time towards the next one.
        frame.step(0.0f);
    }
    // A texture loaded into the cache and registered.
    std::string loadTexture(const std::string& name, int life, int type = 0) {
        // The path is the key in the texture cache and the registered name at once, so the tests
        // can ask both with it.
        std::string path = writeTexture(name);
        EXPECT_NE(eng::TextureCache::getInstance()->addImage(path), nullptr);
        manager->addAsset(path.c_str(), type, life);
        return path;
    }
    // A sprite of the texture kept until the test lets it go.
    eng::Sprite* holdSprite(eng::Texture2D* texture) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
        // The new sprite belongs to the autorelease pool, so it must be retained before the pool
        // is cleared, or the clearing would destroy it. Afterwards letGo drops the last reference
        // and with it the sprite's hold on the texture.
        sprite->retain();
        eng::AutoreleasePool::getInstance()->clear(); // only this test holds it now
        kept.push_back(sprite);
        return sprite;
    }
    void letGo(eng::Ref* held) {
        // held must be in kept, since erasing the end iterator is undefined. Taking it off the
        // list keeps TearDown from releasing it a second time.
        kept.erase(std::find(kept.begin(), kept.end(), held));
        held->release();
    }
    // Null when the name is not tracked. The record belongs to the manager, so the tests fetch it
    // afresh after a step that may remove it.
    const assetInfo* record(const std::string& name) { return manager->FindAsset(name); }

    CResourceManager* manager = nullptr;
    std::vector<eng::Ref*> kept;
};

TEST_F(ResourceManagerTest, LifeZeroIsNeverAgedOutButPurgedWithLifeZero) {
    std::string forever = loadTexture("forever.png", 0);
    std::string shortLived = loadTexture("short.png", 5);
    advanceClock(100000);
    runPass();
    EXPECT_EQ(references(forever), 1u);
    EXPECT_EQ(references(shortLived), 0u);
    EXPECT_EQ(record(shortLived), nullptr);
    ASSERT_NE(record(forever), nullptr);

    // The first argument picks the records by their life, so 0 selects those that ageing leaves
    // alone; the second limits how many are released.
    manager->purgeCommonAssets(0, 10);
    EXPECT_EQ(references(forever), 0u);
    EXPECT_EQ(manager->GetAssetCount(), 0u);
}

TEST_F(ResourceManagerTest, TextureOnScreenSurvivesItsLifeAndIsLookedAtEverySecond) {
    std::string path = loadTexture("shown.png", 10);
    eng::Sprite* sprite = holdSprite(cached(path));
    advanceClock(10);
    std::string log = logOf([&] { runPass(); });
    EXPECT_EQ(log, "");
    EXPECT_EQ(references(path), 2u);
    ASSERT_NE(record(path), nullptr);
    // Not touched: a type-0 record keeps its time and is looked at again.
    EXPECT_EQ(record(path)->lastTime, kStart);

    letGo(sprite);
    EXPECT_EQ(references(path), 1u);
    // One second is enough here: the earlier pass left lastTime at kStart, so the texture is
    // already past its life of 10 and does not get another ten seconds.
    advanceClock(1);
    log = logOf([&] { runPass(); });
    EXPECT_EQ(log, "CResourceManager: removing unused texture: " + path + "\n");
    EXPECT_EQ(references(path), 0u);
    EXPECT_EQ(record(path), nullptr);
}

TEST_F(ResourceManagerTest, TextureNotInTheCacheStaysRegisteredUnchanged) {
    // The life of 1 s is long over after 5 s, but without a cached texture there is nothing to
    // release, and the pass leaves both the record and its time alone.
    manager->addAsset(dir.file("never-loaded.png").c_str(), 0, 1);
    advanceClock(5);
    runPass();
    runPass();
    ASSERT_NE(record(dir.file("never-loaded.png")), nullptr);
    EXPECT_EQ(record(dir.file("never-loaded.png"))->lastTime, kStart);
}

// Types 1 and 2 both drop their frames; the sheet whose texture is still
// shown comes back only for type 2, and both restart their life.
TEST_F(ResourceManagerTest, SheetStillInUseKeepsItsRecordAndType2GetsItsFramesBack) {
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        std::string stem = "sheet" + std::to_string(type);
        std::string sheet = writeSheet(stem, {stem + "_a", stem + "_b"});
        ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet));
        manager->addAsset(sheet.c_str(), type, 30);
        // The sprite holds the sheet's texture and none of its frames, so the frames can be
        // dropped while the texture stays in use.
        eng::Sprite* sprite = holdSprite(cached(dir.file(stem + ".png")));
        frame.step(0); // the new frames leave the autorelease pool

        advanceClock(30);
        runPass();
        ASSERT_NE(record(sheet), nullptr);
        // Unlike a type 0 texture in use, a sheet in use has its time set to that of the pass.
        EXPECT_EQ(record(sheet)->lastTime, now);
        EXPECT_EQ(frames->getSpriteFrameByName(stem + "_a") != nullptr, type == 2);
        // At least two, from the cache and the sprite; the frames that type 2 gets back may hold
        // the texture as well.
        EXPECT_GE(references(dir.file(stem + ".png")), 2u);

        letGo(sprite);
        // Since the life was restarted, a full 30 seconds must go by again before the sheet is
        // due.
        advanceClock(30);
        std::string log = logOf([&] { runPass(); });
        EXPECT_EQ(log, "CResourceManager: removing unused plist texture: " + sheet + "\n");
        EXPECT_EQ(references(dir.file(stem + ".png")), 0u);
        EXPECT_EQ(frames->getSpriteFrameByName(stem + "_a"), nullptr);
        EXPECT_EQ(record(sheet), nullptr);
    }
}

TEST_F(ResourceManagerTest, AnnouncedAssetsGetTheirTypesDefaultLifeOr300) {
    // An announcement carries a type and a name but no life, so the manager fills it in: 45 for
    // type 2 as set here, and 300 for type 0, for which nothing was set.
    manager->setDefaultLife(2, 45);
    EXPECT_TRUE(eng::announceResourceAsset(2, "a.plist"));
    EXPECT_TRUE(eng::announceResourceAsset(0, "b.png"));
    ASSERT_NE(record("a.plist"), nullptr);
    EXPECT_EQ(record("a.plist")->life, 45);
    EXPECT_EQ(record("a.plist")->type, 2);
    ASSERT_NE(record("b.png"), nullptr);
    EXPECT_EQ(record("b.png")->life, 300);
    EXPECT_EQ(record("b.png")->type, 0);
}

// The buffer holds 1022 name bytes and the zero; a longer name would be
// cut into the name of a file that does not exist, so it is refused.
TEST_F(ResourceManagerTest, AnnouncementNameLongerThanTheBufferIsRefusedWithOneLine) {
    std::string longest(eng::kMaxResourceAssetName, 'x');
    std::string tooLong = longest + "y";
    EXPECT_TRUE(eng::announceResourceAsset(0, longest));
    std::string log = logOf([&] { EXPECT_FALSE(eng::announceResourceAsset(0, tooLong)); });
    mobrel_test::expectOneLine(log, "[resource] asset name of 1023 bytes", "too long");
    EXPECT_NE(record(longest), nullptr);
    // Still one record: the refused name was not registered in a shortened form either.
    EXPECT_EQ(manager->GetAssetCount(), 1u);
    // An event without a buffer (a script raising the name) registers nothing.
    eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        eng::kResourceAssetEvent);
    EXPECT_EQ(manager->GetAssetCount(), 1u);
}

TEST_F(ResourceManagerTest, RegisteringTwiceKeepsTheFirstRecordAndRefreshesItsTime) {
    manager->addAsset("a.png", 0, 10);
    advanceClock(7);
    // The type and life given here are ignored. Registering again only restarts the life: the
    // record would have been due at second 10 and is now due at second 17.
    manager->addAsset("a.png", 1, 99);
    ASSERT_NE(record("a.png"), nullptr);
    EXPECT_EQ(record("a.png")->type, 0);
    EXPECT_EQ(record("a.png")->life, 10);
    EXPECT_EQ(record("a.png")->lastTime, now);
    EXPECT_EQ(manager->GetAssetCount(), 1u);
}

TEST_F(ResourceManagerTest, RemoveAssetStopsTrackingWithoutReleasing) {
    std::string path = loadTexture("kept.png", 1);
    // An unknown name and a null are both ignored and leave the one record in place.
    manager->removeAsset("not-registered.png");
    manager->removeAsset(nullptr);
    EXPECT_EQ(manager->GetAssetCount(), 1u);
    manager->removeAsset(path.c_str());
    EXPECT_EQ(manager->GetAssetCount(), 0u);
    advanceClock(10);
    runPass();
    // The texture outlived its life of 1 s because, once untracked, no pass looks at it; it now
    // stays until someone else removes it from the cache.
    EXPECT_EQ(references(path), 1u);
}

TEST_F(ResourceManagerTest, ReleasePassRunsOnceASecondOfFrames) {
    std::string path = loadTexture("t.png", 1);
    // An age equal to the life is already enough: a life of 1 s is over after exactly one second.
    advanceClock(1);
    // 0.25 is exact in binary, so four frames gather exactly 1.0 without rounding. The fourth
    // completes the second, and the fifth runs the pass.
    for (int i = 0; i < 4; ++i)
        frame.step(0.25f);
    EXPECT_EQ(references(path), 1u) << "a second has gathered, the pass is the next frame";
    frame.step(0.25f);
    EXPECT_EQ(references(path), 0u);
}

TEST_F(ResourceManagerTest, PreloadsRunOnePerFrameAndLifeZeroIsLoadedButNotRegistered) {
    std::string tracked = writeTexture("p1.png");
    std::string untracked = writeTexture("p2.png");
    std::string sheet = writeSheet("psheet", {"p_a"});
    // The arguments are name, type, life and pixel format. A life of 0 means something else here
    // than in addAsset: the file is loaded but gets no record, whereas addAsset makes a record
    // that does not age.
    manager->addAssetToPreload(tracked.c_str(), 0, 20, 0);
    manager->addAssetToPreload(untracked.c_str(), 0, 0, 0);
    manager->addAssetToPreload(sheet.c_str(), 1, 20, 0);
    manager->addAssetToPreload("armature.plist", 3, 20, 0); // no preload for type 3
    manager->addAssetToPreload(nullptr, 0, 20, 0);
    // The null name was not queued, but the type 3 entry was, although nothing will be loaded for
    // it.
    EXPECT_EQ(manager->GetPreloadCount(), 4u);

    std::string log = logOf([&] { frame.step(0.1f); });
    EXPECT_EQ(log, "CResourceManager: preload texture: " + tracked + "\n");
    EXPECT_EQ(references(tracked), 1u);
    // The queue is worked off in the order of the calls, one entry a frame, so the second texture
    // is not loaded yet.
    EXPECT_EQ(references(untracked), 0u);
    frame.step(0.1f);
    EXPECT_EQ(references(untracked), 1u);
    EXPECT_EQ(record(untracked), nullptr);
    log = logOf([&] { frame.step(0.1f); });
    EXPECT_EQ(log, "CResourceManager: preload plist: " + sheet + "\n");
    EXPECT_NE(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("p_a"), nullptr);
    // This frame takes the type 3 entry off the queue without loading or registering it, which
    // leaves the records of the first texture and the sheet.
    frame.step(0.1f);
    EXPECT_EQ(manager->GetPreloadCount(), 0u);
    EXPECT_EQ(manager->GetAssetCount(), 2u);
    ASSERT_NE(record(tracked), nullptr);
    EXPECT_EQ(record(tracked)->life, 20);
}

TEST_F(ResourceManagerTest, PreloadPixelFormatAppliesToItsLoadOnly) {
    using Format = eng::Texture2D::PixelFormat;
    std::string opaque = dir.file("opaque.png");
    const uint8_t rgb[2 * 2 * 3] = {10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30};
    eng::Image image;
    ASSERT_TRUE(image.initWithRawData(rgb, sizeof rgb, 2, 2, eng::Image::Format::RGB8, false));
    ASSERT_TRUE(image.saveToFile(opaque, false));
    std::string alpha = writeTexture("alpha.png", 2, {10, 20, 30, 128});
    // The last argument picks the format: 3 gives RGB888 for the image without alpha, 8 gives
    // RGBA4444 for the one with it.
    manager->addAssetToPreload(opaque.c_str(), 0, 5, 3);
    manager->addAssetToPreload(alpha.c_str(), 0, 5, 8);
    frame.step(0.1f);
    frame.step(0.1f);
    ASSERT_NE(cached(opaque), nullptr);
    ASSERT_NE(cached(alpha), nullptr);
    EXPECT_EQ(cached(opaque)->getPixelFormat(), Format::RGB888);
    EXPECT_EQ(cached(alpha)->getPixelFormat(), Format::RGBA4444);
    // The defaults are shared by the whole program, so a format left behind by a preload would
    // change the textures loaded after it.
    EXPECT_EQ(eng::Texture2D::getDefaultAlphaPixelFormat(), Format::RGBA8888);
    EXPECT_EQ(eng::Texture2D::getDefaultOpaquePixelFormat(), Format::RGB565);
}

// A purge stops once maxCount assets of the group were released, counting
// those still in use, and looks at one record at least.
TEST_F(ResourceManagerTest, PurgeReleasesUpToMaxCountOfTheGroup) {
    std::vector<std::string> group;
    for (const char* name : {"g1.png", "g2.png", "g3.png"})
        group.push_back(loadTexture(name, 60));
    std::string other = loadTexture("other.png", 61);
    eng::Sprite* sprite = holdSprite(cached(group[0]));

    // A purge does not ask for age, as no time has passed here. The records are visited in name
    // order: g1 is in use and counts as the first, g2 is released as the second, and the purge
    // stops before g3. Its life of 61 keeps other.png out of the group.
    manager->purgeCommonAssets(60, 2);
    EXPECT_EQ(references(group[0]), 2u); // in use: stays, but counts
    EXPECT_EQ(references(group[1]), 0u);
    EXPECT_EQ(references(group[2]), 1u);
    EXPECT_EQ(references(other), 1u);
    EXPECT_EQ(manager->GetAssetCount(), 3u);

    letGo(sprite);
    manager->purgeCommonAssets(60, 0); // stops after the first record
    EXPECT_EQ(references(group[0]), 0u);
    EXPECT_EQ(references(group[2]), 1u);
    // A limit above what is left does no harm: g3 is released, and other.png remains as the single
    // record.
    manager->purgeCommonAssets(60, 5);
    EXPECT_EQ(references(group[2]), 0u);
    EXPECT_EQ(manager->GetAssetCount(), 1u);
}

TEST_F(ResourceManagerTest, PausedManagerNeitherPreloadsNorReleases) {
    std::string path = loadTexture("t.png", 1);
    std::string queued = writeTexture("q.png");
    manager->addAssetToPreload(queued.c_str(), 0, 1, 0);
    // The flag reads the other way round from its name: true is the working state,
    // setInvalid(false) pauses the manager and setInvalid(true) lets it go on.
    EXPECT_TRUE(manager->getInvalid());
    manager->setInvalid(false);
    advanceClock(5);
    runPass();
    EXPECT_EQ(references(path), 1u);
    EXPECT_EQ(references(queued), 0u);
    manager->setInvalid(true);
    // A single short frame is enough for the queued preload, which does not wait for a gathered
    // second as the release pass does.
    frame.step(0.1f);
    EXPECT_EQ(references(queued), 1u);
}

// Armature data is dropped unconditionally once its life ran out; the
// removal's callback re-enters the manager while the pass walks its records.
TEST_F(ResourceManagerTest, CallbackReenteringAPassMayRemovePurgeAndRegister) {
    std::string armature = dir.file("hero.plist");
    writeFile(armature, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>armatures</key>"
                        "<array><dict><key>name</key><string>hero</string></dict></array>"
                        "</dict></plist>");
    eng::ArmatureDataManager* armatures = eng::ArmatureDataManager::getInstance();
    ASSERT_TRUE(armatures->addArmatureFileInfo(armature));
    manager->addAsset(armature.c_str(), 3, 10);
    // later.png is due in the same pass as the armature, and only its place behind hero.plist
    // gives the callback the chance to remove its record first.
    std::string later = loadTexture("later.png", 10);  // after the armature in name order
    std::string group = loadTexture("group.png", 500); // released by the nested purge
    std::string gone = loadTexture("gone.png", 10000); // removed by the callback
    int calls = 0;
    // The callback removes records on both sides of the one being handled: gone.png and group.png
    // sort before hero.plist, later.png after it. The pass therefore cannot rely on a record it
    // looked up before the call.
    armatures->setRemovalListener([&](const std::string& file) {
        ++calls;
        EXPECT_EQ(file, armature);
        manager->removeAsset(gone.c_str());
        manager->purgeCommonAssets(500, 10);
        manager->tick(0); // a nested tick adds time only
        // This record starts its life at the current time, so it is not due in the running pass
        // and is the only one left at the end.
        manager->addAsset("new.png", 0, 10);
        manager->removeElement(const_cast<assetInfo*>(record(later)));
    });

    advanceClock(10);
    std::string log = logOf([&] { runPass(); });
    EXPECT_EQ(calls, 1);
    EXPECT_NE(log.find("CResourceManager: removing unused armature: " + armature),
              std::string::npos);
    EXPECT_EQ(armatures->getArmatureData("hero"), nullptr);
    EXPECT_EQ(record(armature), nullptr);
    EXPECT_EQ(record(gone), nullptr);
    EXPECT_EQ(record(later), nullptr);
    EXPECT_EQ(references(later), 1u) << "removed by the callback before the pass reached it";
    EXPECT_EQ(references(group), 0u);
    EXPECT_EQ(record(group), nullptr);
    ASSERT_NE(record("new.png"), nullptr);
    EXPECT_EQ(manager->GetAssetCount(), 1u);
    // The listener refers to locals of this test, so it must not stay in the shared manager after
    // they are gone.
    armatures->setRemovalListener(nullptr);
}

// Sheets the armature file lists are loaded and announced as type 2.
TEST_F(ResourceManagerTest, ArmatureLoaderAnnouncesItsSheets) {
    std::string sheet = writeSheet("hero_parts", {"hero_body"});
    std::string armature = dir.file("hero.plist");
    writeFile(armature, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                        "<key>sheets</key><array><string>hero_parts.plist</string></array>"
                        "<key>armatures</key><array><dict><key>name</key><string>hero</string>"
                        "</dict></array></dict></plist>");
    manager->setDefaultLife(2, 40);
    ASSERT_TRUE(eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(armature));
    // The armature file lists the sheet by its bare name, but the record is kept under the path
    // that writeSheet returned.
    ASSERT_NE(record(sheet), nullptr);
    EXPECT_EQ(record(sheet)->type, 2);
    EXPECT_EQ(record(sheet)->life, 40);
    EXPECT_NE(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("hero_body"), nullptr);
}

TEST_F(ResourceManagerTest, GlobalOwnsOneManagerFromItsStart) {
    Global* global = sGlobal();
    CResourceManager* owned = global->GetResourceManager();
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(global->GetResourceManager(), owned);
    EXPECT_TRUE(eng::announceResourceAsset(0, "early.png"));
    // The fixture's own manager hears the announcement as well, so the record is asked for on the
    // global's manager itself.
    EXPECT_NE(owned->FindAsset("early.png"), nullptr);
    // Ends the global object here, so that its manager does not go on listening during the tests
    // that follow.
    Global::Destroy();
}

// Textures come and go for simulated minutes; each one registered with a
// life of 5 s is gone a few seconds after its last sprite, so the cache
// never holds much more than the textures of the last few seconds.
TEST_F(ResourceManagerTest, FiveHundredTexturesOverMinutesKeepTextureMemoryBounded) {
    const int kTextures = 500;
    const int kLife = 5;
    eng::Scene* scene = eng::Scene::create();
    frame.show(scene);
    size_t most = 0;
    std::vector<std::pair<eng::Sprite*, std::string>> shown;
    for (int i = 0; i < kTextures; ++i) {
        std::string path = writeTexture("many" + std::to_string(i) + ".png");
        // Creating the sprite by path also loads the texture into the cache, so addAsset only has
        // to register it.
        eng::Sprite* sprite = eng::Sprite::create(path);
        ASSERT_NE(sprite, nullptr);
        manager->addAsset(path.c_str(), 0, kLife);
        sprite->setPosition(static_cast<float>(i % 16), 8);
        scene->addChild(sprite);
        shown.emplace_back(sprite, path);
        if (shown.size() > 3) { // a sprite is on screen for three seconds
            // shown holds bare pointers that the scene keeps alive, so an entry must be erased
            // together with the removal of its sprite.
            shown.front().first->removeFromParent();
            shown.erase(shown.begin());
        }
        // Texture i is registered at second i and loses its sprite in round i + 3. The pass of
        // round i + 4 runs at second i + 5, when the life of 5 is over and only the cache holds
        // the texture, so it goes.
        advanceClock(1);
        runPass();
        most = std::max(most, eng::TextureCache::getInstance()->getTextureCount());
    }
    // The limit is the life plus the time on screen, 5 + 3 = 8 textures, however many have come
    // and gone.
    EXPECT_LE(most, static_cast<size_t>(kLife + 3));
    // One texture takes 2 * 2 pixels of 4 bytes, 16 bytes, so the limit is 8 * 16 = 128 bytes.
    EXPECT_LE(eng::TextureCache::getInstance()->getCachedTextureMemory(),
              static_cast<size_t>(kLife + 3) * 2 * 2 * 4);
    EXPECT_LE(manager->GetAssetCount(), static_cast<size_t>(kLife + 3));
    for (const auto& [sprite, path] : shown)
        EXPECT_EQ(references(path), 2u) << "a texture on screen is kept: " << path;
}

} // namespace
