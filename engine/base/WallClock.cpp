/*
 * Gives the time in whole seconds, from the system clock or from a set value that stands still
 * until changed or cleared.
 */
#include "engine/base/WallClock.h"

#include <atomic>
#include <ctime>

namespace eng {

namespace {
// INT64_MIN: not set.
std::atomic<int64_t> g_setSeconds{INT64_MIN};
} // namespace

int64_t wallClockSeconds() {
    // Loaded once, so a clear from another thread between test and return cannot let INT64_MIN
    // out.
    int64_t set = g_setSeconds.load(std::memory_order_relaxed);
    return set != INT64_MIN ? set : static_cast<int64_t>(std::time(nullptr));
}

void setWallClockSeconds(int64_t seconds) {
    g_setSeconds.store(seconds, std::memory_order_relaxed);
}

void clearWallClock() { g_setSeconds.store(INT64_MIN, std::memory_order_relaxed); }

} // namespace eng
