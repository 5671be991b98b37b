#include "Classes/FileLog.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Classes/ErrorLogFile.h"
#include "Classes/Global.h"
#include "engine/platform/FileUtils.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineBindings.h"
#include "tests/support/TempDir.h"
#include "tests/unit/classes/ClassesTesting.h"

namespace {

using CallList = std::vector<std::string>;

// The memory line and the asctime() text with its newline, then the newline
// of the record.
const char kRecordTail[] =
    " \n memoryinfo: 0\\.0M/0\\.0M \n  "
    "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n\n";

class ErrorLogTest : public mobrel_test::ScriptedGlobalTest {
protected:
    bool Exists(const char* name) const {
        return eng::FileUtils::getInstance()->isFileExist(dir.file(name));
    }

    static bool Matches(const std::string& text, const std::string& pattern) {
        return std::regex_match(text, std::regex(pattern));
    }

    // Script assertions recorded by FileLog, as the application delegate sets them up.
    void RecordScriptAssertions() {
        eng::registerEngineManualBindings(L());
        eng::LuaEngine::getInstance()->setErrorRecorder(FileLog);
        eng::ScriptEngineManager::setScriptEngine(eng::LuaEngine::getInstance());
    }

    std::string ErrorLog1() const { return mobrel_test::readFile(dir.file("error.log.1")); }

    // A fresh start for each round of a test.
    void RemoveErrorLogs() const {
        for (const char* name : {"error.log", "error.log.1", "error.log.journal"})
            unlink(dir.file(name).c_str());
    }

    // The text of a Lua global; the stack is left empty.
    std::string GlobalText(const char* name) {
        lua_getglobal(L(), name);
        std::string text = lua_tostring(L(), -1) ? lua_tostring(L(), -1) : "";
        lua_settop(L(), 0);
        return text;
    }
};

TEST_F(ErrorLogTest, WriteErrorLogAppendsTextBlankNewline) {
    global->WriteErrorLog("abc");
    EXPECT_EQ(ErrorLog(), "abc \n");
    global->WriteErrorLog("de");
    global->WriteErrorLog("");
    global->WriteErrorLog("50% %s %n");
    EXPECT_EQ(ErrorLog(), "abc \nde \n \n50% %s %n \n");
}

TEST_F(ErrorLogTest, NullAndEmptyTextsWriteNothing) {
    global->WriteErrorLog(nullptr);
    FileLog(nullptr, nullptr);
    FileLog("", nullptr);
    FileLog(nullptr, "other.log");
    FileLog("", "other.log");
    EXPECT_FALSE(Exists("error.log"));
    EXPECT_FALSE(Exists("other.log"));
    EXPECT_EQ(Calls(), CallList{});
}

TEST_F(ErrorLogTest, FileLogRecordIsFollowedByTheCallStack) {
    FileLog("msg", nullptr);
    EXPECT_TRUE(Matches(ErrorLog(), std::string("msg") + kRecordTail + "STACK TEXT \n"))
        << ErrorLog();
    FileLog("second", nullptr);
    EXPECT_TRUE(Matches(ErrorLog(), std::string("msg") + kRecordTail + "STACK TEXT \nsecond" +
                                        kRecordTail + "STACK TEXT \n"))
        << ErrorLog();
    EXPECT_EQ(Calls(), (CallList{"_G_GET_CALLSTACK", "_G_GET_CALLSTACK"}));
}

TEST_F(ErrorLogTest, FileLogToAnotherFileRaisesNoCallStack) {
    FileLog("msg %s", "other.log");
    EXPECT_TRUE(
        Matches(mobrel_test::readFile(dir.file("other.log")), std::string("msg %s") + kRecordTail))
        << mobrel_test::readFile(dir.file("other.log"));
    EXPECT_FALSE(Exists("error.log"));
    EXPECT_EQ(Calls(), CallList{});
}

// Over-long texts are cut before a whole character so that a record fits
// its buffer and still ends with its tail.
TEST_F(ErrorLogTest, OverLongTextsAreCutToOneRecord) {
    const char* characters[] = {"x", "\xC3\xA9", "\xE2\x82\xAC"};
    for (const char* character : characters) {
        std::string message;
        while (message.size() < 30000)
            message += character;
        const std::string characterText(character);

        FileLog(message.c_str(), "long.log");
        std::string record = mobrel_test::readFile(dir.file("long.log"));
        unlink(dir.file("long.log").c_str());
        EXPECT_LE(record.size(), kErrorLogRecordSize - 1) << characterText;
        std::string kept = record.substr(0, record.find(" \n memoryinfo"));
        EXPECT_TRUE(Matches(record.substr(kept.size()), kRecordTail)) << characterText;
        EXPECT_GT(kept.size(), kErrorLogRecordSize - 100) << characterText;
        EXPECT_EQ(kept.size() % characterText.size(), 0u) << characterText;
        EXPECT_EQ(kept, message.substr(0, kept.size())) << characterText;

        global->WriteErrorLog(message.c_str());
        std::string line = ErrorLog();
        unlink(dir.file("error.log").c_str());
        EXPECT_LE(line.size(), kErrorLogRecordSize - 1) << characterText;
        EXPECT_GT(line.size(), kErrorLogRecordSize - 5) << characterText;
        ASSERT_EQ(line.substr(line.size() - 2), " \n") << characterText;
        EXPECT_EQ(line.substr(0, line.size() - 2), message.substr(0, line.size() - 2))
            << characterText;
        EXPECT_EQ((line.size() - 2) % characterText.size(), 0u) << characterText;
    }
}

// A failed eng.assert in a script records the failure, then the stack, and
// the script sees the assertion's error.
TEST_F(ErrorLogTest, ScriptAssertionRecordsTheFailureAndTheCallStack) {
    RecordScriptAssertions();
    Run(R"(
        eng.assert(true, "fine")
        ok, message = pcall(eng.assert, false, "boom"))");

    lua_getglobal(L(), "ok");
    EXPECT_FALSE(lua_toboolean(L(), -1));
    std::string message = GlobalText("message");
    EXPECT_NE(message.find("ASSERT FAILED ON LUA EXECUTE: boom"), std::string::npos) << message;
    EXPECT_TRUE(Matches(ErrorLog(), std::string("boom") + kRecordTail + "STACK TEXT \n"))
        << ErrorLog();
    EXPECT_EQ(Calls(), CallList{"_G_GET_CALLSTACK"});
}

// An assertion failing inside "_G_GET_CALLSTACK" is recorded once, with no
// call stack of its own (asking for one would recurse).
TEST_F(ErrorLogTest, AssertionWhileWritingTheCallStackIsRecordedOnce) {
    RecordScriptAssertions();
    Run(R"(
        function _G_GET_CALLSTACK() eng.assert(false, "stack fails") end
        ok, message = pcall(eng.assert, false, "first"))");

    std::string message = GlobalText("message");
    EXPECT_NE(message.find("ASSERT FAILED ON LUA EXECUTE: first"), std::string::npos) << message;
    EXPECT_TRUE(
        Matches(ErrorLog(), std::string("first") + kRecordTail + "stack fails" + kRecordTail))
        << ErrorLog();
}

// The assertion's error ends the coroutine the failing script runs in.
TEST_F(ErrorLogTest, ScriptAssertionInACoroutineFailsTheCoroutine) {
    RecordScriptAssertions();
    Run(R"(
        local co = coroutine.create(function() eng.assert(false, "boom") return "went on" end)
        ok, message = coroutine.resume(co))");

    lua_getglobal(L(), "ok");
    EXPECT_FALSE(lua_toboolean(L(), -1));
    std::string message = GlobalText("message");
    EXPECT_NE(message.find("ASSERT FAILED ON LUA EXECUTE: boom"), std::string::npos) << message;
    EXPECT_TRUE(Matches(ErrorLog(), std::string("boom") + kRecordTail + "STACK TEXT \n"))
        << ErrorLog();
}

// When the writable directory has become a regular file the records are
// lost without harm, and the call stack is still asked for.
TEST_F(ErrorLogTest, UnwritableDirectoryLosesTheRecords) {
    const std::string writable = dir.file("writable");
    ASSERT_TRUE(eng::FileUtils::getInstance()->setWritablePath(writable));
    ASSERT_EQ(rmdir(writable.c_str()), 0);
    mobrel_test::writeFile(writable, "not a directory");

    EXPECT_FALSE(AppendToWritableFile("error.log", "bytes"));
    FileLog("msg", nullptr);
    global->WriteErrorLog("abc");
    EXPECT_EQ(mobrel_test::readFile(writable), "not a directory");
    EXPECT_EQ(Calls(), CallList{"_G_GET_CALLSTACK"});
}

// ---- Whole records and the size limit ----

// Every numbered record is this long once WriteErrorLog has added its " \n".
constexpr size_t kNumberedRecordSize = 20000;

std::string NumberedText(int number) {
    std::string text = std::to_string(number) + ":";
    text.resize(kNumberedRecordSize - 2, 'x');
    return text;
}

// The length of the run of whole, consecutively numbered records that
// content starts with (from whichever number its first record has).
size_t WholeRecordsLength(const std::string& content) {
    size_t length = 0;
    for (int number = atoi(content.c_str()); length + kNumberedRecordSize <= content.size();
         ++number, length += kNumberedRecordSize)
        if (content.compare(length, kNumberedRecordSize, NumberedText(number) + " \n") != 0) break;
    return length;
}

// A game killed while it writes a long record (SIGKILL, as Android ends an
// app) leaves no cut record in front of the next one: the first record the
// restarted game writes completes it. Each round the kill comes after a
// different number of records, some past a move to error.log.1.
TEST_F(ErrorLogTest, RecordsStayWholeWhenTheWriterIsKilled) {
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        RemoveErrorLogs();
        int written[2];
        ASSERT_EQ(pipe(written), 0);
        pid_t game = fork();
        ASSERT_GE(game, 0);
        if (game == 0) {
            for (int number = 0;; ++number) {
                global->WriteErrorLog(NumberedText(number).c_str());
                if (write(written[1], "w", 1) != 1) _exit(1);
            }
        }
        close(written[1]);
        char done;
        for (int records = 0; records <= round * 3 % 70 && read(written[0], &done, 1) == 1;
             ++records) {
        }
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
        close(written[0]);

        global->WriteErrorLog("after the kill");
        EXPECT_EQ(ErrorLog1().size() % kNumberedRecordSize, 0u);
        std::string content = ErrorLog1() + ErrorLog();
        size_t whole = WholeRecordsLength(content);
        EXPECT_EQ(content.substr(whole), "after the kill \n") << "after byte " << whole;
    }
}

// When the disk takes only part of a record (here: a limit on the size of
// the files the writer may write), the next record first adds the rest.
TEST_F(ErrorLogTest, APartlyWrittenRecordIsCompletedByTheNextOne) {
    const std::string first(5000, 'a'), second(3000, 'b');
    global->WriteErrorLog(first.c_str());
    pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{6000, 6000};
        setrlimit(RLIMIT_FSIZE, &limit);
        global->WriteErrorLog(second.c_str());
        _exit(0);
    }
    ASSERT_EQ(waitpid(game, nullptr, 0), game);
    ASSERT_EQ(ErrorLog().size(), 6000u);

    global->WriteErrorLog("next");
    EXPECT_EQ(ErrorLog(), first + " \n" + second + " \n" + "next \n");
}

// A record that would take error.log past kErrorLogMaxFileSize starts a new
// one; the full file becomes error.log.1, replacing an older one.
TEST_F(ErrorLogTest, AFullErrorLogBecomesErrorLog1) {
    const struct {
        const char* name;
        size_t filled;
        bool moves;
    } cases[] = {
        {"the record just fits", kErrorLogMaxFileSize - 5, false},
        {"one byte too many", kErrorLogMaxFileSize - 4, true},
        {"larger already", kErrorLogMaxFileSize + 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveErrorLogs();
        const std::string full(c.filled, 'f');
        mobrel_test::writeFile(dir.file("error.log"), full);
        mobrel_test::writeFile(dir.file("error.log.1"), "older");

        global->WriteErrorLog("abc");
        EXPECT_EQ(ErrorLog1() == full, c.moves);
        EXPECT_EQ(ErrorLog(), c.moves ? "abc \n" : full + "abc \n");
    }
}

// A script failing every frame keeps two files of at most
// kErrorLogMaxFileSize each, the newest records whole in them.
TEST_F(ErrorLogTest, AnErrorLoopCannotFillTheDisk) {
    const int records = 3 * kErrorLogMaxFileSize / kNumberedRecordSize;
    for (int number = 0; number < records; ++number)
        global->WriteErrorLog(NumberedText(number).c_str());

    std::string older = ErrorLog1(), newer = ErrorLog();
    EXPECT_LE(older.size(), kErrorLogMaxFileSize);
    EXPECT_LE(newer.size(), kErrorLogMaxFileSize);
    EXPECT_GT(older.size() + newer.size(), kErrorLogMaxFileSize);
    EXPECT_EQ(WholeRecordsLength(older), older.size());
    EXPECT_EQ(WholeRecordsLength(older + newer), older.size() + newer.size());
    EXPECT_EQ(newer.substr(newer.size() - kNumberedRecordSize), NumberedText(records - 1) + " \n");
}

TEST(FitToErrorLogRecord, KeepsShortTextsAndCutsAtCharacterStarts) {
    const struct {
        std::string text;
        size_t overhead;
        std::string kept;
    } cases[] = {
        {"short", 10, "short"},
        {"", 10, ""},
        {std::string(kErrorLogRecordSize - 11, 'a'), 10,
         std::string(kErrorLogRecordSize - 11, 'a')},
        {std::string(kErrorLogRecordSize - 10, 'a'), 10,
         std::string(kErrorLogRecordSize - 11, 'a')},
        // The two-byte character would straddle the limit: it goes whole.
        {std::string(kErrorLogRecordSize - 12, 'a') + "\xC3\xA9", 10,
         std::string(kErrorLogRecordSize - 12, 'a')},
        {"anything", kErrorLogRecordSize, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitToErrorLogRecord(c.text.c_str(), c.overhead), c.kept)
            << c.text.size() << " + " << c.overhead;
}

} // namespace
