/*
 * Passes time without touching the target: the base class counts the duration while update() stays
 * empty, so the reverse is simply a clone.
 */
#include "engine/actions/DelayTime.h"

namespace eng {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime(duration);
    action->autorelease();
    return action;
}

DelayTime::DelayTime(float duration) : ActionInterval(duration) {}

void DelayTime::update(float) {}

DelayTime* DelayTime::clone() const { return create(m_duration); }

DelayTime* DelayTime::reverse() const { return clone(); }

} // namespace eng
