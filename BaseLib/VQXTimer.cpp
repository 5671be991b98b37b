#include "BaseLib/VQXTimer.h"

#include "BaseLib/VQClock.h"

namespace VQBaseLib {

VQXTimer::VQXTimer(unsigned long interval) : m_interval(interval) {}

void VQXTimer::Start() {
    m_startTime = VQ_API_GET_TIME();
    m_running = true;
}

void VQXTimer::Stop() {
    m_startTime = 0;
    m_running = false;
}

void VQXTimer::SetInterval(unsigned long interval) {
    if (interval != 0) m_interval = interval;
}

void VQXTimer::Update() {
    if (!m_running) return;
    // Unsigned, so a reading past the clock's wrap gives a huge difference and fires at once.
    uint64_t elapsed = VQ_API_GET_TIME() - m_startTime;
    if (elapsed < m_interval) return;
    VQXEvent fired(kTimerEvent);
    Dispatch(fired);
    m_startTime = VQ_API_GET_TIME();
}

} // namespace VQBaseLib
