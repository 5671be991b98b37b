#include "Classes/FileLog.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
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
