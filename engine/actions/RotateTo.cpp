/*
 * Turns a node by interpolating between a start and an end angle settled when the action starts.
 * The relative form shares the absolute one's update and replaces only the end angle, so the angle
 * given at creation stays as it was for clones and later starts.
 */
#include "engine/actions/RotateTo.h"

#include "engine/actions/ActionMath.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo(duration, degrees);
    action->autorelease();
    return action;
}

RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), m_given(degrees) {}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    m_end = m_given;
}

void RotateTo::update(float t) { m_target->setRotation(lerp(m_start, m_end, t)); }

RotateTo* RotateTo::clone() const { return create(m_duration, m_given); }

RotateTo* RotateTo::reverse() const {
    log("RotateTo has no reverse");
    return nullptr;
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy(duration, degrees);
    action->autorelease();
    return action;
}

void RotateBy::startWithTarget(Node* target) {
    RotateTo::startWithTarget(target);
    // Has to follow the base call, which reads m_start and sets m_end to the bare angle. From 30
    // with 90 given, the end is 120.
    m_end = m_start + m_given;
}

RotateBy* RotateBy::clone() const { return create(m_duration, m_given); }

RotateBy* RotateBy::reverse() const { return create(m_duration, -m_given); }

} // namespace eng
