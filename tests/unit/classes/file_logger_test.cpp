/*
 * Drives the shared logger behind sLogMan() against a temporary writable directory and compares
 * the text that lands in Harrowmere/corvalenth.txt. Log formats its arguments printf-style and
 * ends the line either with a bare newline or with a time stamp that brings its own. The stamp
 * switch outlives a single call, so tests that need plain lines turn it off before logging. The
 * last cases call CLogBaseFun directly, for its line writer and its clock.
 */
#include "Classes/CLogManager.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <sys/time.h>

#include "Classes/CLogBaseFun.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/TempDir.h"

namespace {

using mobrel_test::readFile;

// The asctime() text, which ends with its own newline.
const char kTimeStamp[] =
    "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n";

class FileLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::FileUtils::getInstance()->setWritablePath(dir.path()));
        // The logger keeps this switch between calls, so stamps are turned on again here whatever
        // an earlier test chose.
        sLogMan()->SetTimeStamps(true);
    }

    // The writable path was set on this FileUtils instance, so destroying it keeps one test's
    // directory from reaching the next. dir is a member and still exists at this point.
    void TearDown() override { eng::FileUtils::destroyInstance(); }

    std::string LogText() const { return readFile(dir.file("Harrowmere/corvalenth.txt")); }

    static bool Matches(const std::string& text, const std::string& pattern) {
        return std::regex_match(text, std::regex(pattern));
    }

    mobrel_test::TempDir dir;
};

TEST_F(FileLoggerTest, LogsIntoHarrowmereUnderTheWritableDirectory) {
    EXPECT_FALSE(eng::FileUtils::isDirectoryExist(dir.file("Harrowmere")));
    EXPECT_EQ(sLogMan()->LogFilePath(), dir.file("Harrowmere/corvalenth.txt"));
    sLogMan()->SetTimeStamps(false);
    sLogMan()->Log("abc");
    EXPECT_TRUE(eng::FileUtils::isDirectoryExist(dir.file("Harrowmere")));
    EXPECT_EQ(LogText(), "abc\n");
}

TEST_F(FileLoggerTest, LinesWithoutTimeStampsAreTheMessageAndANewline) {
    sLogMan()->SetTimeStamps(false);
    sLogMan()->Log("abc");
    // %5.2f pads 1.5 to " 1.50", which after the format's own space gives the two spaces in "7-x
    // 1.50".
    sLogMan()->Log("%d-%s %5.2f", 7, "x", 1.5);
    // Percent signs inside an argument are plain text; the format string alone is interpreted.
    sLogMan()->Log("%s", "50% %s");
    sLogMan()->Log("%s", "");
    EXPECT_EQ(LogText(), "abc\n7-x  1.50\n50% %s\n\n");
}

TEST_F(FileLoggerTest, LinesWithTimeStampsEndWithTheLocalTime) {
    sLogMan()->Log("abc");
    sLogMan()->Log("n=%d", 3);
    // The second record follows the first stamp directly, because the newline of asctime() already
    // ends the line.
    EXPECT_TRUE(Matches(LogText(), std::string("abc - ") + kTimeStamp + "n=3 - " + kTimeStamp))
        << LogText();
}

TEST_F(FileLoggerTest, ErrorsWarningsAndNullFormatsWriteNothing) {
    sLogMan()->LogError("error %d", 1);
    sLogMan()->LogWarning("warning %d", 2);
    sLogMan()->Log(nullptr);
    // The folder is created by the first line written, so its absence shows that none of the three
    // calls got as far as the file.
    EXPECT_FALSE(eng::FileUtils::isDirectoryExist(dir.file("Harrowmere")));
}

// A long message is cut before a whole character so that the line, stamp and
// newline included, fits its buffer.
TEST_F(FileLoggerTest, LongMessagesAreCutToKeepTheLineEnd) {
    const struct {
        bool timeStamps;
        const char* character;
    } cases[] = {{false, "x"}, {true, "x"}, {false, "\xE4\xB8\xAD"}, {true, "\xC3\xA9"}};
    for (const auto& c : cases) {
        std::string message;
        while (message.size() < 5000)
            message += c.character;
        sLogMan()->SetTimeStamps(c.timeStamps);
        sLogMan()->Log("%s", message.c_str());
        std::string line = LogText();
        // Log appends, so the file has to go before the next round for LogText() to return a
        // single line.
        ASSERT_TRUE(eng::FileUtils::getInstance()->removeFile(sLogMan()->LogFilePath()));

        // The message contains neither " - " nor a newline, so the first match marks where the
        // kept part of it ends.
        size_t kept = line.find(c.timeStamps ? " - " : "\n");
        ASSERT_NE(kept, std::string::npos);
        EXPECT_TRUE(Matches(line.substr(kept),
                            c.timeStamps ? std::string(" - ") + kTimeStamp : std::string("\n")))
            << c.character;
        EXPECT_LE(line.size(), CLogManager::kMaxLineLength) << c.character;
        // Cutting at a character start can waste room: with a three-byte character up to two bytes
        // stay unused, hence the margin of 3.
        EXPECT_GT(line.size(), CLogManager::kMaxLineLength - 3) << c.character;
        EXPECT_EQ(kept % strlen(c.character), 0u) << c.character;
        EXPECT_EQ(line.substr(0, kept), message.substr(0, kept)) << c.character;
    }
}

TEST_F(FileLoggerTest, FollowsAChangedWritableDirectory) {
    sLogMan()->SetTimeStamps(false);
    sLogMan()->Log("first");
    ASSERT_TRUE(eng::FileUtils::getInstance()->setWritablePath(dir.file("other")));
    sLogMan()->Log("second");
    // LogText() still reads below the first directory, so this also shows that "second" was not
    // appended there.
    EXPECT_EQ(LogText(), "first\n");
    EXPECT_EQ(readFile(dir.file("other/Harrowmere/corvalenth.txt")), "second\n");
}

// "Harrowmere" taken by a regular file: the line is lost without harm.
TEST_F(FileLoggerTest, UnwritableFolderLosesTheLine) {
    mobrel_test::writeFile(dir.file("Harrowmere"), "a file");
    sLogMan()->Log("abc");
    EXPECT_EQ(readFile(dir.file("Harrowmere")), "a file");
}

TEST_F(FileLoggerTest, WriteLineToFileAppendsOrReportsFailure) {
    const std::string path = dir.file("lines.txt");
    EXPECT_TRUE(CLogBaseFun::wirteLineToFile("one\n", path));
    // The explicit length 4 carries the zero byte into the string; a writer that stopped at it
    // would store just "t".
    EXPECT_TRUE(CLogBaseFun::wirteLineToFile(std::string("t\0o\n", 4), path));
    EXPECT_EQ(readFile(path), std::string("one\nt\0o\n", 8));
    // The writer does not create missing directories; it returns false.
    EXPECT_FALSE(CLogBaseFun::wirteLineToFile("lost\n", dir.file("missing/lines.txt")));
}

TEST(CLogBaseFun, SecondNowReadsTheWallClock) {
    struct timeval before, after;
    gettimeofday(&before, nullptr);
    double now = CLogBaseFun::secondNow();
    gettimeofday(&after, nullptr);
    // A double holding present-day seconds has steps of about 0.24 microseconds, so the
    // microsecond of slack on both sides absorbs rounding.
    EXPECT_GE(now, before.tv_sec + before.tv_usec / 1e6 - 1e-6);
    EXPECT_LE(now, after.tv_sec + after.tv_usec / 1e6 + 1e-6);
}

} // namespace
