/*
 * Checks the line androidLog writes to standard error: priority letter, slash, tag, colon and
 * space, formatted text, one newline. Output is captured through descriptor 2 and compared whole,
 * so an extra line or a missing newline fails too.
 */
#include "engine/platform/AndroidLog.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/CapturedOutput.h"

namespace {

using eng::androidLog;
using eng::LogPriority;
using mobrel_test::CapturedOutput;

TEST(AndroidLogTest, EachPriorityHasItsLetter) {
    struct Case {
        LogPriority priority;
        const char* expected;
    } cases[] = {
        {LogPriority::Verbose, "V/main: hello\n"}, {LogPriority::Debug, "D/main: hello\n"},
        {LogPriority::Info, "I/main: hello\n"},    {LogPriority::Warn, "W/main: hello\n"},
        {LogPriority::Error, "E/main: hello\n"},   {LogPriority::Fatal, "F/main: hello\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Made anew for each case, because the exact comparison below must not see the lines of
        // earlier priorities.
        CapturedOutput output(2);
        androidLog(c.priority, "main", "hello");
        EXPECT_EQ(output.text(), c.expected);
    }
}

// The length limit counts the text alone: of kMaxAndroidLogLength + 10 letters the last 10 go,
// while the prefix and the closing newline stay.
TEST(AndroidLogTest, TextIsFormattedIntoOneLine) {
    struct Case {
        const char* name;
        const char* tag;
        std::string text;
        std::string expected;
    } cases[] = {
        {"plain", "main", "JNI_OnLoad 42", "D/main: JNI_OnLoad 42\n"},
        {"trailing newlines dropped", "main", "failed: 3\n\n", "D/main: failed: 3\n"},
        {"null tag", nullptr, "x", "D/: x\n"},
        {"empty text", "main", "", "D/main: \n"},
        {"long text cut", "t", std::string(eng::kMaxAndroidLogLength + 10, 'a'),
         "D/t: " + std::string(eng::kMaxAndroidLogLength, 'a') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedOutput output(2);
        // Passed through "%s", so a percent sign in a case's text would not be taken for a
        // conversion.
        androidLog(LogPriority::Debug, c.tag, "%s", c.text.c_str());
        EXPECT_EQ(output.text(), c.expected);
    }
}

TEST(AndroidLogTest, FormatArgumentsAreApplied) {
    CapturedOutput output(2);
    androidLog(LogPriority::Info, "net", "%s:%d %.1f", "host", 8080, 1.5);
    EXPECT_EQ(output.text(), "I/net: host:8080 1.5\n");
}

} // namespace
