/*
 * Gives each frame its dt, either the fixed step at once or the measured time since the previous
 * call, sleeping first when that was under 1/60 s ago.
 */
#include "host/FrameClock.h"

#include <thread>

namespace {
const std::chrono::duration<double> kMinimumFrameTime(1.0 / 60);
}

float FrameClock::nextFrame() {
    if (m_fixedDt >= 0) return static_cast<float>(m_fixedDt);
    Clock::time_point now = Clock::now();
    if (!m_started) {
        m_started = true;
        m_previousFrame = now;
        return static_cast<float>(kMinimumFrameTime.count());
    }
    Clock::time_point earliest =
        m_previousFrame + std::chrono::duration_cast<Clock::duration>(kMinimumFrameTime);
    if (now < earliest) {
        std::this_thread::sleep_until(earliest);
        // The sleep may overrun, so the clock is read again to count its real length.
        now = Clock::now();
    }
    std::chrono::duration<double> elapsed = now - m_previousFrame;
    m_previousFrame = now;
    return static_cast<float>(elapsed.count());
}
