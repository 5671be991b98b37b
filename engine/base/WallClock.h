#pragma once

#include <cstdint>

namespace eng {

// Seconds since the epoch, as the account and update code reads the time.
// Tests and the desktop host may set the clock; it then stays at the set
// value until set again or cleared.
int64_t wallClockSeconds();
void setWallClockSeconds(int64_t seconds);
void clearWallClock();

} // namespace eng
