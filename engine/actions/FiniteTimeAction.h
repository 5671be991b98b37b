#pragma once

#include "engine/scene/Action.h"

namespace eng {

// An action that ends after a known time: the base of the instant actions
// (duration 0) and the interval actions. Composite actions (sequences,
// spawns, repeats) are built from these, since they need the duration to
// share out their own time.
class FiniteTimeAction : public Action {
public:
    // Seconds.
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

    FiniteTimeAction* clone() const override = 0;
    // A new autoreleased action that undoes this one when run after it, or
    // null when the action has no reverse (an action towards an absolute
    // value, which cannot know where it came from until it runs).
    virtual FiniteTimeAction* reverse() const = 0;

protected:
    FiniteTimeAction() = default;

    float m_duration = 0;
};

} // namespace eng
