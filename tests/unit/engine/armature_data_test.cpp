/*
 * Checks how armature property lists are parsed, and how the manager loads them from disk together
 * with their sprite sheets. The small string builders nest into a complete document, which the
 * parser tests read from memory and the manager tests write to a temporary directory. The
 * manager's fixture listens for resource announcements and notes the sprite frame count at each
 * one, which lets a test check the order of loading and announcing. The manager, caches and file
 * utilities are shared singletons, so the fixture destroys them after each test.
 */
#include "engine/scene/ArmatureDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistReader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/ResourceAnnouncement.h"
#include "tests/support/EngineLogLines.h"
#include "tests/support/GLFrame.h"
#include "tests/support/SpriteSheetFiles.h"
#include "tests/support/TempDir.h"

namespace {

using eng::ArmatureFile;

std::string Plist(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
}
// The bones argument is zero or more Bone() results joined together; an empty string gives an
// armature with an empty bones array, which is valid.
std::string Armature(const std::string& name, const std::string& bones) {
    return "<dict><key>name</key><string>" + name + "</string><key>bones</key><array>" + bones +
           "</array></dict>";
}
// The parent and display keys are written even when empty, so a root bone is one whose parent is
// the empty string, not one lacking the key.
std::string Bone(const std::string& name, const std::string& parent = "",
                 const std::string& display = "") {
    return "<dict><key>name</key><string>" + name + "</string><key>parent</key><string>" + parent +
           "</string><key>display</key><string>" + display + "</string></dict>";
}
// The two arguments differ in shape: sheets is a whole key with its array, or empty to leave the
// key out, while armatures is just the elements, since the key and array around them are added
// here.
std::string File(const std::string& sheets, const std::string& armatures) {
    return Plist("<dict>" + sheets + "<key>armatures</key><array>" + armatures + "</array></dict>");
}

TEST(ArmatureFileTest, ReadsSheetsSkeletonsAndBonesInFileOrder) {
    ArmatureFile file;
    // The second argument is the name the file goes by in log lines, as the refusal test below
    // shows with bad.plist; it does not have to match an armature.
    ASSERT_TRUE(
        file.read(eng::readPlist(File("<key>sheets</key><array><string>a.plist</string>"
                                      "<string>/abs/b.plist</string></array>",
                                      Armature("hero", Bone("body", "", "hero_body.png") +
                                                           Bone("arm", "body", "hero_arm.png")) +
                                          Armature("empty", ""))),
                  "hero"));
    // Sheet names come back just as written, relative or absolute; parsing does not resolve them
    // against a directory.
    EXPECT_EQ(file.getSheets(), (std::vector<std::string>{"a.plist", "/abs/b.plist"}));
    ASSERT_EQ(file.getArmatures().size(), 2u);
    const eng::ArmatureData& hero = file.getArmatures()[0];
    EXPECT_EQ(hero.name, "hero");
    ASSERT_EQ(hero.bones.size(), 2u);
    EXPECT_EQ(hero.bones[1].name, "arm");
    EXPECT_EQ(hero.bones[1].parent, "body");
    EXPECT_EQ(hero.bones[1].display, "hero_arm.png");
    EXPECT_TRUE(file.getArmatures()[1].bones.empty());
}

// Each case breaks one rule. Bones must be listed parent first: "arm" with parent "body" is
// refused when "body" comes after it, even though both are there. Names must be present and
// unique, for armatures within the file and for bones within their armature.
TEST(ArmatureFileTest, RefusesBrokenFilesWholeWithOneLine) {
    const std::pair<const char*, std::string> cases[] = {
        {"not a dictionary", Plist("<array/>")},
        {"no armatures", Plist("<dict><key>sheets</key><array/></dict>")},
        {"armatures not an array", Plist("<dict><key>armatures</key><string>x</string></dict>")},
        {"sheet not a text", File("<key>sheets</key><array><integer>1</integer></array>", "")},
        {"empty sheet name", File("<key>sheets</key><array><string></string></array>", "")},
        {"armature without name", File("", Armature("", ""))},
        {"armature not a dictionary", File("", "<string>hero</string>")},
        {"two armatures of one name", File("", Armature("a", "") + Armature("a", ""))},
        {"bone without name", File("", Armature("a", Bone("")))},
        {"bone name not a text", File("", Armature("a", "<dict><key>name</key><true/></dict>"))},
        {"two bones of one name", File("", Armature("a", Bone("b") + Bone("b")))},
        {"parent after child", File("", Armature("a", Bone("arm", "body") + Bone("body")))},
        {"parent missing", File("", Armature("a", Bone("arm", "nobody")))},
        {"bones not an array",
         File("", "<dict><key>name</key><string>a</string><key>bones</key><dict/></dict>")},
    };
    for (const auto& [context, text] : cases) {
        ArmatureFile file;
        // Parsed outside the capture, so the one line expected below has to come from read()
        // itself.
        eng::PlistValue root = eng::readPlist(text);
        // Starts as true so that the check below passes only if read() really returned false.
        bool read = true;
        std::string log = mobrel_test::logOf([&] { read = file.read(root, "bad.plist"); });
        EXPECT_FALSE(read) << context;
        mobrel_test::expectOneLine(log, "[armature] bad.plist: ", context);
        // A refused file leaves nothing behind, not even the entries that were good before the
        // broken one, such as the first "a" of the two armatures of one name.
        EXPECT_TRUE(file.getArmatures().empty()) << context;
        EXPECT_TRUE(file.getSheets().empty()) << context;
    }
}

class ArmatureDataManagerTest : public ::testing::Test {
protected:
    // The skip comes before the listener is created, so without a GL context it stays null and
    // TearDown has nothing to remove.
    void SetUp() override {
        if (!frame.ready()) GTEST_SKIP() << "no GL context";
        eng::FileUtils::getInstance()->setSearchPaths({dir.path()});
        listener = eng::EventListenerCustom::create(
            eng::kResourceAssetEvent, [this](eng::EventCustom* event) {
                int type = -1;
                std::string name;
                ASSERT_TRUE(eng::readResourceAssetAnnouncement(event, type, name));
                // Announced right after its frames.
                framesAtAnnouncement.push_back(
                    eng::SpriteFrameCache::getInstance()->getSpriteFrameCount());
                // Stored as type, space, name, so one string comparison covers both; a sheet
                // loaded by the manager gives "2 " and its full path.
                announced.push_back(std::to_string(type) + " " + name);
            });
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            listener, 1);
    }
    // The listener's callback captures this fixture, so it has to leave the director's dispatcher
    // before the fixture is gone.
    void TearDown() override {
        if (listener)
            eng::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        eng::ArmatureDataManager::destroyInstance();
        eng::SpriteFrameCache::destroyInstance();
        eng::TextureCache::destroyInstance();
        eng::FileUtils::destroyInstance();
    }
    // Writes a 4 x 4 image and a sheet whose single frame covers it. One frame per sheet is what
    // makes the frame counts in the loading test easy to predict.
    void writeSheet(const std::string& stem, const std::string& frameName) {
        ASSERT_TRUE(mobrel::test::writePng(dir.file(stem + ".png"), 4, 4, [](int, int) {
            return eng::Color4B{1, 2, 3, 255};
        }));
        mobrel_test::writeFile(
            dir.file(stem + ".plist"),
            mobrel::test::sheetPlist(2, {{frameName, eng::Rect(0, 0, 4, 4), false, {}, {4, 4}, {}}},
                                     stem + ".png"));
    }
    eng::ArmatureDataManager* manager() { return eng::ArmatureDataManager::getInstance(); }

    mobrel_test::TempDir dir;
    mobrel::test::GLFrame frame{8, 8};
    eng::EventListenerCustom* listener = nullptr;
    std::vector<std::string> announced;
    std::vector<size_t> framesAtAnnouncement;
};

// A sheet that cannot be found does not fail the load: missing.plist is passed over without an
// announcement, and the sheet after it is still loaded.
TEST_F(ArmatureDataManagerTest, LoadingAddsSkeletonsLoadsAndAnnouncesEachSheet) {
    writeSheet("parts0", "p0");
    writeSheet("parts1", "p1");
    mobrel_test::writeFile(dir.file("hero.plist"),
                           File("<key>sheets</key><array><string>parts0.plist</string>"
                                "<string>missing.plist</string><string>parts1.plist</string>"
                                "</array>",
                                Armature("hero", Bone("body", "", "p0"))));
    EXPECT_TRUE(manager()->addArmatureFileInfo("hero.plist"));
    EXPECT_EQ(announced, (std::vector<std::string>{"2 " + dir.file("parts0.plist"),
                                                   "2 " + dir.file("parts1.plist")}));
    // Counts of 1 and then 2 show that each sheet is announced before the next is loaded; loading
    // both first would give 2 and 2.
    EXPECT_EQ(framesAtAnnouncement, (std::vector<size_t>{1, 2}));
    ASSERT_NE(manager()->getArmatureData("hero"), nullptr);
    EXPECT_EQ(manager()->getArmatureData("hero")->bones[0].display, "p0");

    // Loaded again: nothing read, the sheets (dropped meanwhile) come back
    // and are announced again.
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(dir.file("parts0.plist"));
    // Cleared so that the size checked below counts the second load alone.
    announced.clear();
    EXPECT_TRUE(manager()->addArmatureFileInfo("hero.plist"));
    EXPECT_EQ(announced.size(), 2u);
    EXPECT_NE(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("p0"), nullptr);

    manager()->removeArmatureFileInfo("hero.plist");
    EXPECT_EQ(manager()->getArmatureData("hero"), nullptr);
    EXPECT_FALSE(manager()->isArmatureFileLoaded("hero.plist"));
    // Removing the file forgets its skeletons but leaves the frames of its sheets in the cache.
    EXPECT_NE(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("p1"), nullptr);
    manager()->removeArmatureFileInfo("hero.plist"); // unknown now: nothing
}

// Here "other" is new and comes before the clashing "hero", yet it must not be registered either:
// a file's skeletons are added all together or not at all.
TEST_F(ArmatureDataManagerTest, SkeletonNameHeldByAnotherFileRefusesTheFile) {
    mobrel_test::writeFile(dir.file("a.plist"), File("", Armature("hero", "")));
    mobrel_test::writeFile(dir.file("b.plist"),
                           File("", Armature("other", "") + Armature("hero", "")));
    EXPECT_TRUE(manager()->addArmatureFileInfo("a.plist"));
    std::string log =
        mobrel_test::logOf([&] { EXPECT_FALSE(manager()->addArmatureFileInfo("b.plist")); });
    mobrel_test::expectOneLine(log, "[armature] " + dir.file("b.plist"), "duplicate");
    EXPECT_EQ(manager()->getArmatureData("other"), nullptr);
    EXPECT_EQ(manager()->getArmatureCount(), 1u);
    log = mobrel_test::logOf([&] { EXPECT_FALSE(manager()->addArmatureFileInfo("none.plist")); });
    // A file that was not found is logged under the name it was asked for, whereas the clash above
    // is logged with the full path.
    mobrel_test::expectOneLine(log, "[armature] none.plist: file not found", "missing");
}

// Nobody listening, or two listeners: the sender's buffer is neither leaked
// nor freed twice (the sanitizer builds check).
TEST_F(ArmatureDataManagerTest, AnnouncementBufferBelongsToTheSender) {
    auto* second =
        eng::EventListenerCustom::create(eng::kResourceAssetEvent, [](eng::EventCustom*) {});
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(second, 2);
    EXPECT_TRUE(eng::announceResourceAsset(1, "x.plist"));
    dispatcher->removeEventListener(second);
    dispatcher->removeEventListener(listener);
    // Keeps TearDown from removing the listener again through a pointer that may no longer be
    // valid.
    listener = nullptr;
    // True although nobody listens: the result does not depend on a receiver, and the list checked
    // next still holds just the first announcement.
    EXPECT_TRUE(eng::announceResourceAsset(1, "y.plist"));
    EXPECT_EQ(announced, std::vector<std::string>{"1 x.plist"});
    EXPECT_FALSE(eng::announceResourceAsset(256, "z.plist"));
}

} // namespace
