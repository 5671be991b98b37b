#pragma once

namespace VQBaseLib {

// Detail of a library log line, 0-5: a line of level n passes when n is at most the current
// level, so level 0 lets no library line through.
using LOGLEVEL = int;

constexpr LOGLEVEL kLogSilent = 0;
constexpr LOGLEVEL kLogFailure = 1;
constexpr LOGLEVEL kLogNotable = 4;
constexpr LOGLEVEL kLogDetail = 5;

} // namespace VQBaseLib
