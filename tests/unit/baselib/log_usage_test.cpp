#include "BaseLib/Log.h"

#include "tests/support/CapturedOutput.h"

#include <gtest/gtest.h>

#include <string>

using namespace VQBaseLib;
using mobrel_test::CapturedOutput;

// No listener is ever registered in this program: a passing line prints the usage text on
// standard output, once per line; a filtered line prints nothing.
TEST(LogWithoutListener, PrintsUsageOncePerPassingLine) {
    Log::SetLogLevel(3);
    std::string printed;
    {
        CapturedOutput out(1);
        Log::trace("Session", 1, "first");
        Log::trace("Session", 5, "filtered");
        Log::trace("f.cpp", "Send", 2, 3, "second");
        printed = out.text();
    }
    const std::string frame(63, '=');
    const std::string opening = frame + "\nYou must handle log in your code.\n";
    const std::string closing = frame + "\n";

    size_t second = printed.find(opening, 1);
    ASSERT_NE(std::string::npos, second) << printed;
    std::string usage = printed.substr(0, second);
    EXPECT_EQ(usage + usage, printed);
    EXPECT_EQ(0u, usage.find(opening));
    EXPECT_EQ(usage.size() - closing.size(), usage.rfind(closing));
    for (const char* shown : {"SetLogLevel", "AddListener", "GetSender", "GetErrorMsg"})
        EXPECT_NE(std::string::npos, usage.find(shown)) << shown;
    EXPECT_EQ(std::string::npos, usage.find("first"));
}
