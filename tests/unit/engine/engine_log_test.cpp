#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/CapturedOutput.h"

namespace {

using mobrel_test::CapturedOutput;

std::string logged(void (*write)()) {
    CapturedOutput output(1);
    write();
    fflush(stdout);
    return output.text();
}

// A text longer than kMaxLogLength keeps its first kMaxLogLength bytes and
// still ends its line.
TEST(EngineLog, LongTextsAreCutAndEndTheirLine) {
    static const std::string text(eng::kMaxLogLength + 100, 'a');
    EXPECT_EQ(logged([] { eng::log("%s", text.c_str()); }),
              std::string(eng::kMaxLogLength, 'a') + "\n");
    EXPECT_EQ(logged([] { eng::LogLine().add(text).add("tail").write(); }),
              std::string(eng::kMaxLogLength, 'a') + "\n");
}

// Pieces of a LogLine follow each other; an empty piece, even one without
// any data behind it, adds nothing.
TEST(EngineLog, LogLinePiecesFollowEachOther) {
    EXPECT_EQ(
        logged([] {
            eng::LogLine().add("call ").add(std::string_view()).add("f(").add(-12).add(")").write();
        }),
        "call f(-12)\n");
}

TEST(EngineLog, NothingIsWrittenWhileTheLogIsOff) {
    EXPECT_EQ(logged([] {
                  eng::setLogEnabled(false);
                  eng::log("off %d", 1);
                  eng::LogLine().add("off").write();
                  eng::setLogEnabled(true);
                  eng::log("on %d", 2);
              }),
              "on 2\n");
}

} // namespace
