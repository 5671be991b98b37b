#pragma once

#include <cstdint>

namespace VQBaseLib {

// The library's millisecond clock: (calendar seconds modulo 65,536) * 1000 + milliseconds, so it
// counts 0..65,535,999 and wraps every 65,536 s. Measure elapsed time as the unsigned difference
// of two readings; a wait that spans the wrap sees a huge difference and ends at once.
uint64_t VQ_API_GET_TIME();

// The current calendar time in whole seconds.
int64_t VQ_API_GET_TIMESTAMP();

// Suspends the calling thread for ms milliseconds; nothing for ms <= 0.
void VQ_API_SLEEP(int ms);

// Test-only clock override, so time limits are tested without waiting. After SET, VQ_API_GET_TIME
// reads the given millisecond count (wrapped at 65,536 s like the real clock) and only ADVANCE
// moves it on (wrapping the same way; nothing while no time is set); CLEAR returns to the
// calendar clock. Safe to call while other threads read the clock.
void VQ_API_TEST_SET_TIME(uint64_t ms);
void VQ_API_TEST_ADVANCE_TIME(uint64_t ms);
void VQ_API_TEST_CLEAR_TIME();

} // namespace VQBaseLib
