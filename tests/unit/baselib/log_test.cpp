#include "BaseLib/Log.h"

#include "LogSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace VQBaseLib;
using baselib_test::LoggedLine;

namespace {

class LibraryLog : public ::testing::Test {
protected:
    void SetUp() override {
        sink.take();
        Log::SetLogLevel(3);
    }
    baselib_test::LogSink& sink = baselib_test::LogSink::install();
};

struct FilterCase {
    LOGLEVEL current;
    LOGLEVEL line;
    bool passes;
};

} // namespace

// A line passes when its level is at most the current one; level 0 silences every library line.
TEST_F(LibraryLog, FiltersByLevel) {
    const FilterCase cases[] = {{3, 5, false}, {3, 1, true}, {3, 3, true}, {3, 4, false},
                                {0, 1, false}, {5, 5, true}, {4, 4, true}, {4, 5, false}};
    for (const FilterCase& c : cases) {
        Log::SetLogLevel(c.current);
        Log::trace("File.cpp", "Send", 7, c.line, "x");
        Log::trace("Session", c.line, "y");
        Log::trace(std::string("Session"), c.line, std::string("z"));
        EXPECT_EQ(c.passes ? 3u : 0u, sink.take().size())
            << "level " << c.current << ", line " << c.line;
    }
}

// A level outside 0-5 is ignored: the previous level stays.
TEST_F(LibraryLog, OutOfRangeLevelIsIgnored) {
    for (LOGLEVEL ignored : {6, -1, 100}) {
        Log::SetLogLevel(ignored);
        Log::trace("Session", 4, "notable");
        Log::trace("Session", 3, "passes");
        auto lines = sink.take();
        ASSERT_EQ(1u, lines.size()) << ignored;
        EXPECT_EQ("passes", lines[0].message) << ignored;
    }
}

// Each form builds its sender and message: the first two name the function and line (the file
// is not used), the others take the sender as given; printf forms format their arguments.
TEST_F(LibraryLog, FormsBuildSenderAndMessage) {
    Log::trace("src/Sock.cpp", "ConnectTo", 42, 1, "connect fail[%d]", 111);
    Log::trace("src/Sock.cpp", "ConnectTo", 43, 2, std::string("as text %d"));
    Log::trace("Resolver", 3, "start get server:%s.", "example.org");
    Log::trace(std::string("Proxy"), 1, std::string("%s stays"));
    VQ_TRACE(2, "from %s", "the macro");
    int macroLine = __LINE__ - 1;

    auto lines = sink.take();
    ASSERT_EQ(5u, lines.size());
    const LoggedLine expected[] = {
        {"ConnectTo[LINE:42]", "connect fail[111]", 1, {}},
        {"ConnectTo[LINE:43]", "as text %d", 2, {}},
        {"Resolver", "start get server:example.org.", 3, {}},
        {"Proxy", "%s stays", 1, {}},
        {"TestBody[LINE:" + std::to_string(macroLine) + "]", "from the macro", 2, {}},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(expected[i].sender, lines[i].sender) << i;
        EXPECT_EQ(expected[i].message, lines[i].message) << i;
        EXPECT_EQ(expected[i].level, lines[i].level) << i;
    }
}

// Formatted messages are cut to 1023 characters; a message given as text is passed whole.
TEST_F(LibraryLog, FormattedMessagesAreCutTo1023) {
    std::string longText(2000, 'm');
    Log::trace("f.cpp", "Recv", 1, 1, "%s", longText.c_str());
    Log::trace("Session", 1, "%s!", longText.c_str());
    Log::trace("f.cpp", "Recv", 1, 1, longText);
    auto lines = sink.take();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(longText.substr(0, 1023), lines[0].message);
    EXPECT_EQ(longText.substr(0, 1023), lines[1].message);
    EXPECT_EQ(longText, lines[2].message);

    std::string exact(1023, 'e');
    Log::trace("Session", 1, "%s", exact.c_str());
    EXPECT_EQ(exact, sink.take().at(0).message);
}

// DispatchLog filters too, and hands the listener a LogEvent of type 0.
TEST_F(LibraryLog, DispatchLogFiltersAndSendsTypeZero) {
    Log& log = VQXSingleton<Log>::Instance();
    log.DispatchLog("direct", 5, "hidden");
    log.DispatchLog("direct", 2, "shown");
    auto lines = sink.take();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("shown", lines[0].message);
    EXPECT_EQ(0, LogEvent::kLogEvent);
    EXPECT_EQ("NetEventDispatcher", log.GetDispatcherName());
}

// A cloned line keeps its sender, message and level.
TEST(LogEvent, CloneIsAFullCopy) {
    LogEvent line("Sender[LINE:1]", "message", 4);
    std::unique_ptr<LogEvent> clone(line.Clone());
    EXPECT_EQ(0, clone->GetType());
    EXPECT_EQ("Sender[LINE:1]", clone->GetSender());
    EXPECT_EQ("message", clone->GetErrorMsg());
    EXPECT_EQ(4, clone->GetLevel());
}
