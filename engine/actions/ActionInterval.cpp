#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace eng {

ActionInterval::ActionInterval(float duration) { m_duration = std::max(duration, 0.0f); }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
    m_done = false;
}

void ActionInterval::step(float dt) {
    m_elapsed += std::max(dt, 0.0f);
    m_done = m_elapsed >= m_duration;
    // At or past the end the progress is exactly 1: a long frame's overshoot
    // is not passed on.
    update(m_done ? 1.0f : m_elapsed / m_duration);
}

} // namespace eng
