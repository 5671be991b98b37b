#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "BaseLib/Log.h"
#include "BaseLib/VQClock.h"
#include "tests/unit/baselib/LogSink.h"

namespace baselib_test {

// The network tests' fixture: every test starts on a frozen clock far past
// the previous test's (no time limit runs out while loopback settles, and no
// spacing from an earlier test applies), with every log level on and the log
// captured from a clean start.
class FrozenClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        static uint64_t base = 0;
        base += 1000000;
        VQBaseLib::VQ_API_TEST_SET_TIME(base);
        VQBaseLib::Log::SetLogLevel(VQBaseLib::kLogDetail);
        sink.take();
    }
    void TearDown() override { VQBaseLib::VQ_API_TEST_CLEAR_TIME(); }

    LogSink& sink = LogSink::install();
};

} // namespace baselib_test
