/*
 * Builds a small package with a Python script, unpacks the entries under one prefix into a
 * temporary directory, and checks which files appear there and what they hold. Progress events are
 * counted by a listener but delivered only by a scheduler update, so a test must run one before
 * the count means anything. The director is destroyed after each test, and the listener that
 * points into the fixture goes with it.
 */
#include "Classes/ReleaseFileDataFromZip.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TempDir.h"

namespace {

using mobrel_test::readFile;
using mobrel_test::TempDir;
using mobrel_test::writeFile;

// The package is written by Python's zipfile, an independent zip writer:
// a directory entry, files in and beside the prefix, a hostile name, and
// enough files that the percentage changes several times.
const char kMakePackage[] = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('assets/Image/', '')
    z.writestr('assets/Image/ui/a.png', b'\x89PNG a' * 1000)
    z.writestr('assets/Image/keep.png', 'new')
    z.writestr('assets/Image/empty.png', '')
    z.writestr('assets/Image/../../evil.png', 'evil')
    z.writestr('assets/Other/b.png', 'other')
    for i in range(6):
        z.writestr('assets/Image/n/%d.png' % i, 'n%d' % i)
)";

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

class ReleaseFileDataFromZipTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mkdir(dest.c_str(), 0777) == 0 && mkdir((dest + "Image").c_str(), 0777) == 0);
        // The package holds the same name with the content "new", so the text read back tells
        // whether the file was replaced.
        writeFile(dest + "Image/keep.png", "old");
        writeFile(dir.file("make.py"), kMakePackage);
        std::string command =
            std::string(MOBREL_PYTHON) + " '" + dir.file("make.py") + "' '" + package + "'";
        ASSERT_EQ(system(command.c_str()), 0) << command;
        eng::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "set_release_percent", [this](eng::EventCustom*) { ++percentEvents; });
    }
    void TearDown() override {
        eng::Director::destroyInstance();
        eng::AutoreleasePool::getInstance()->clear();
    }

    TempDir dir;
    // dir has to be declared before dest and package, whose initialisers call it. dest ends in a
    // slash because names are appended to it directly.
    std::string dest = dir.file("dest/");
    std::string package = dir.file("game.apk");
    // The progress events wait for the main thread's next scheduler update.
    int PercentEvents() {
        eng::Director::getInstance()->getScheduler()->update(0);
        return percentEvents;
    }

    int percentEvents = 0;
};

TEST_F(ReleaseFileDataFromZipTest, CopiesTheMissingFilesOfThePrefix) {
    mobrel_test::CapturedOutput out(1);
    releaseFileDataFromZip(package, "assets/Image/", dest.c_str());
    std::string log = out.text();

    // The script writes a run of six bytes a thousand times, hence 6000.
    EXPECT_EQ(readFile(dest + "Image/ui/a.png").size(), 6000u);
    EXPECT_EQ(readFile(dest + "Image/keep.png"), "old"); // never overwritten
    EXPECT_TRUE(Exists(dest + "Image/empty.png"));
    EXPECT_EQ(readFile(dest + "Image/n/5.png"), "n5");
    EXPECT_FALSE(Exists(dest + "Other/b.png"));
    EXPECT_FALSE(Exists(dir.file("evil.png")));
    EXPECT_FALSE(Exists(dest + "evil.png"));
    EXPECT_NE(log.find("skipped the entry assets/Image/../../evil.png"), std::string::npos) << log;
    // 12 entries, the first a directory: each of the 11 files changes the
    // percentage, and the events come on the main thread's next update.
    EXPECT_EQ(percentEvents, 0);
    // Progress counts the entries gone through, not the files written: keep.png, the skipped name
    // and Other/b.png are among the 11.
    EXPECT_EQ(PercentEvents(), 11);
}

TEST_F(ReleaseFileDataFromZipTest, ASecondRunAddsOnlyWhatIsMissing) {
    releaseFileDataFromZip(package, "assets/Image/", dest.c_str());
    ASSERT_EQ(remove((dest + "Image/n/3.png").c_str()), 0);
    writeFile(dest + "Image/ui/a.png", "changed");
    // Only the existence of a file decides. The changed a.png differs from the packaged one in
    // size and content and still stays, while the deleted 3.png comes back.
    releaseFileDataFromZip(package, "assets/Image/", dest.c_str());
    EXPECT_EQ(readFile(dest + "Image/n/3.png"), "n3");
    EXPECT_EQ(readFile(dest + "Image/ui/a.png"), "changed");
}

TEST_F(ReleaseFileDataFromZipTest, NothingHappensWithoutPrefixOrPackage) {
    releaseFileDataFromZip(package, nullptr, dest.c_str());
    releaseFileDataFromZip(dir.file("absent.apk"), "assets/Image/", dest.c_str());
    writeFile(dir.file("not-a.zip"), "plain text");
    releaseFileDataFromZip(dir.file("not-a.zip"), "assets/Image/", dest.c_str());
    // SetUp already made Image, so the check looks for Image/ui, which only unpacking would
    // create.
    EXPECT_FALSE(Exists(dest + "Image/ui"));
    // PercentEvents runs the scheduler first, so an event still waiting would be counted here.
    EXPECT_EQ(PercentEvents(), 0);
}

} // namespace
