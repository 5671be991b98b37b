// The update downloader's file side: list entries, directory creation, the
// version and list files, and the copy and removal helpers confined to the
// writable directory.

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/UpdateFiles.h"
#include "Classes/UpdateListEntry.h"
#include "tests/support/EngineLogLines.h"
#include "tests/unit/classes/UpdateTesting.h"

namespace {

using mobrel_test::logOf;
using mobrel_test::readFile;
using mobrel_test::writeFile;

// Checks the updater's file handling against real temporary directories. The list-entry test
// parses strings alone; the others call the shared update object on files under dir, then read the
// disk back to confirm what changed and what did not. Where a call reports through the log, logOf
// runs it and returns the text it logged. Refusals are checked both ways, by the result or log
// line and by the files left untouched.
const std::string kDigest(64, 'a');

TEST(UpdateListEntry, PlainAndVerifiedForms) {
    struct Case {
        std::string entry;
        bool readable;
        bool verified;
        std::string name;
        uint64_t size;
    };
    // An entry that opens with 64 hex digits and a space must continue as size, one space and a
    // non-empty name, or it is unreadable. With 63 digits the whole text is just a plain name. The
    // two long sizes straddle the uint64_t limit: 2^64 - 1 is accepted and 2^64 is refused rather
    // than wrapped. Line endings are dropped from the name, while spaces inside it stay.
    const Case cases[] = {
        {"img/ui/a.png", true, false, "img/ui/a.png", 0},
        {"has space.png\r\n", true, false, "has space.png", 0},
        {kDigest + " 1234 img/a b.png", true, true, "img/a b.png", 1234},
        {std::string(64, 'F') + " 0 empty\n", true, true, "empty", 0},
        {kDigest + " 18446744073709551615 max", true, true, "max", 18446744073709551615ull},
        {kDigest + " 18446744073709551616 over", false, false, "", 0},
        {kDigest + " 12", false, false, "", 0},
        {kDigest + " 12 ", false, false, "", 0},
        {kDigest + " -1 neg", false, false, "", 0},
        {kDigest + "  12 two-spaces", false, false, "", 0},
        {std::string(63, 'a') + " 12 short-digest", true, false,
         std::string(63, 'a') + " 12 short-digest", 0},
    };
    for (const Case& c : cases) {
        UpdateListEntry entry;
        // ASSERT_EQ ends the test at the first row misjudged, so later rows are not tried.
        ASSERT_EQ(UpdateListEntry::Parse(c.entry, entry), c.readable) << c.entry;
        if (!c.readable) continue;
        EXPECT_EQ(entry.verified, c.verified) << c.entry;
        EXPECT_EQ(entry.name, c.name) << c.entry;
        EXPECT_EQ(entry.size, c.size) << c.entry;
        // The digest is kept in lower case.
        if (c.verified) {
            // The verified rows use either 'a' or 'F' digits, so the first character tells which
            // lower-case digest to expect.
            EXPECT_EQ(entry.sha256, c.entry[0] == 'a' ? kDigest : std::string(64, 'f'));
        }
    }
}

// Adds nothing to its base; it gives these tests a suite name of their own while they use the
// inherited dir and update.
class UpdateFilesTest : public mobrel_test::UpdateTest {};

// Every directory before the last '/' is made, the last part is not; a
// plain file in the way fails with its line.
TEST_F(UpdateFilesTest, CreateDirByPathMakesTheMissingDirectories) {
    std::string path = dir.path() + "sd/game/img/ui/a.png";
    std::string log = logOf([&] { EXPECT_TRUE(update->CreateDirByPath(path)); });
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "sd/game/img/ui"));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_NE(log.find("create directory " + dir.path() + "sd/game/img"), std::string::npos);
    EXPECT_TRUE(update->CreateDirByPath(path)); // all there already
    // A directory that already exists counts as success here too.
    EXPECT_TRUE(update->CreateDirectory((dir.path() + "sd").c_str()));

    writeFile(dir.path() + "plain", "x");
    // "plain" is a regular file, so the walk stops at the first directory it needs and never
    // reaches "sub".
    log = logOf([&] { EXPECT_FALSE(update->CreateDirByPath(dir.path() + "plain/sub/a")); });
    EXPECT_NE(log.find("can not create directory " + dir.path() + "plain"), std::string::npos);
}

TEST_F(UpdateFilesTest, FileSizeAndItsLine) {
    writeFile(dir.file("five"), "12345");
    std::string log = logOf([&] { EXPECT_EQ(update->GetFileSize(dir.file("five")), 5); });
    // The '-' before the 5 separates path and size; it is not a minus sign.
    mobrel_test::expectOneLine(log, "[qvr]GetFileSize:" + dir.file("five") + "-5", "five");
    EXPECT_EQ(update->GetFileSize(dir.file("none")), -1);
}

// Up to 127 characters are written; an empty version or a longer one
// leaves the file as it was.
TEST_F(UpdateFilesTest, VersionFileTakesAtMost127Characters) {
    std::string path = dir.file("version");
    writeFile(path, "1.0.0");
    update->UpdateLocalVersion(path, "");
    EXPECT_EQ(readFile(path), "1.0.0");
    std::string longest(127, '7');
    update->UpdateLocalVersion(path, longest);
    EXPECT_EQ(readFile(path), longest);
    // 128 is the first length refused, and the 127 sevens must survive it.
    std::string log = logOf([&] { update->UpdateLocalVersion(path, std::string(128, '8')); });
    mobrel_test::expectOneLine(log, "[qvr]UpdateLocalVersion refused", "128 characters");
    EXPECT_EQ(readFile(path), longest);
    // A shorter version must replace the whole file, with no sevens left after "2.0".
    update->UpdateLocalVersion(path, "2.0");
    EXPECT_EQ(readFile(path), "2.0");
}

TEST_F(UpdateFilesTest, ListFileIsTheTextsOneAfterAnother) {
    std::string path = dir.file("had");
    writeFile(path, "old content that is longer");
    // The 12 new characters replace 26 old ones, so a write without truncation would leave a tail.
    // Each text brings its own newline; none is added between them.
    update->UpdateHadDownloadFiles(path, {"a.png\n", "b.png\n"});
    EXPECT_EQ(readFile(path), "a.png\nb.png\n");
    update->UpdateHadDownloadFiles("", {"x"});
    // Writing a version does not create missing parent directories.
    update->UpdateLocalVersion(dir.path() + "missing/dir/v", "1"); // silently nothing
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "missing"));
}

TEST_F(UpdateFilesTest, FixedAnswers) {
    EXPECT_EQ(update->GetNetType(), 1);
    EXPECT_EQ(update->GetLocalRootFolder(), dir.path());
    // No Java side here: both versions are the neutral "".
    EXPECT_EQ(update->GetPackageVersion(), CUpdate::GetCurVersionString());
}

// Copies and removals work inside the writable directory and refuse
// anything outside it, and the writable directory itself.
TEST_F(UpdateFilesTest, CopyAndDeleteStayInsideTheWritableDirectory) {
    writeFile(dir.file("a.txt"), "a");
    // The source is an absolute path inside the writable directory; the relative target is
    // resolved against that directory.
    EXPECT_TRUE(update->CopyFiles(dir.file("a.txt"), "b.txt"));
    EXPECT_EQ(readFile(dir.file("b.txt")), "a");

    std::filesystem::create_directories(dir.path() + "tree/sub");
    writeFile(dir.path() + "tree/sub/c.txt", "c");
    EXPECT_TRUE(update->CopyFolder("tree", "copy"));
    EXPECT_EQ(readFile(dir.path() + "copy/sub/c.txt"), "c");
    EXPECT_TRUE(update->DeleteFolder("tree"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "tree"));

    mobrel_test::TempDir outside;
    writeFile(outside.file("o.txt"), "outside");
    std::string log = logOf([&] {
        EXPECT_FALSE(update->CopyFiles(outside.file("o.txt"), "o.txt"));
        EXPECT_FALSE(update->CopyFiles("a.txt", outside.file("a.txt")));
        EXPECT_FALSE(update->CopyFolder("copy", outside.file("copy")));
        // The target lies inside its own source, so the copy would be reading a tree it is still
        // adding to.
        EXPECT_FALSE(update->CopyFolder("copy", "copy/inner"));
        EXPECT_FALSE(update->DeleteFolder(outside.path()));
        // The first ".." returns to the writable directory and the second leaves it, so checking
        // only how the path begins would not be enough.
        EXPECT_FALSE(update->DeleteFolder("copy/../.."));
        EXPECT_FALSE(update->DeleteFolder(dir.path()));
        EXPECT_FALSE(update->DeleteFolder(""));
    });
    // Eight refused calls, one log line each.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 8) << log;
    EXPECT_EQ(readFile(outside.file("o.txt")), "outside");
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.txt")));
    EXPECT_FALSE(std::filesystem::exists(outside.file("a.txt")));
    // The earlier copy must still be there after the refused deletions.
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "copy/sub/c.txt"));
}

} // namespace
