#pragma once

#include <chrono>

// The dt of each frame: a fixed step, or the real time since the previous
// frame with frames held to at most 60 per second.
class FrameClock {
public:
    // fixedDt < 0 selects real time.
    explicit FrameClock(double fixedDt) : m_fixedDt(fixedDt) {}

    // Waits as needed and returns the dt of the frame about to run.
    float nextFrame();

private:
    using Clock = std::chrono::steady_clock;
    double m_fixedDt;
    bool m_started = false;
    Clock::time_point m_previousFrame;
};
