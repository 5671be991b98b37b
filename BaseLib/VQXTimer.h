#pragma once

#include "BaseLib/NetEventDispatcher.h"

#include <cstdint>

namespace VQBaseLib {

// A polled periodic timer on the VQ_API_GET_TIME clock: while running, each Update() at or after
// a full interval since the last start or firing dispatches a VQXEvent of type kTimerEvent.
class VQXTimer : public NetEventDispatcher {
public:
    static constexpr int kTimerEvent = -1;

    // Stopped, interval 0 (fires at every Update once started).
    VQXTimer() = default;
    // Stopped, with an interval in milliseconds.
    explicit VQXTimer(unsigned long interval);

    // Starts (or restarts) the period from now.
    void Start();
    void Stop();
    // A new interval in milliseconds; 0 is ignored.
    void SetInterval(unsigned long interval);
    // Fires when running and a full interval has passed; the next period starts when the
    // listener has returned, so its run time is not counted. A listener may Stop the timer.
    void Update();

private:
    uint64_t m_startTime = 0;
    uint64_t m_interval = 0;
    bool m_running = false;
};

} // namespace VQBaseLib
