#pragma once

// The engine log of one action, for tests of code that must say what went
// wrong in exactly one line.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/support/CapturedOutput.h"

namespace mobrel_test {

// What `action` writes to the engine log (standard output).
inline std::string logOf(const std::function<void()>& action) {
    CapturedOutput out(1);
    action();
    return out.text();
}

// The log is one line starting with prefix; context names the case.
inline void expectOneLine(const std::string& log, const std::string& prefix,
                          const std::string& context) {
    EXPECT_EQ(log.rfind(prefix, 0), 0u) << context << ": " << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << context << ": " << log;
}

} // namespace mobrel_test
