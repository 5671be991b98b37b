/*
 * Scales a node on each axis separately, between start and end values settled when the action
 * starts. The relative form shares the absolute one's update and only works out other end values,
 * so startWithTarget must come before update in both.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/actions/ActionMath.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// A factor of 4 gives 0.25; 0 gives 0 in place of a division by zero.
float inverse(float factor) { return factor != 0 ? 1 / factor : 0; }

} // namespace

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), m_givenX(scaleX), m_givenY(scaleY) {}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    // Kept apart from the given values, because ScaleBy puts a product here and clone() needs what
    // create() was passed.
    m_endX = m_givenX;
    m_endY = m_givenY;
}

void ScaleTo::update(float t) {
    m_target->setScale(lerp(m_startX, m_endX, t), lerp(m_startY, m_endY, t));
}

ScaleTo* ScaleTo::clone() const { return create(m_duration, m_givenX, m_givenY); }

ScaleTo* ScaleTo::reverse() const {
    log("ScaleTo has no reverse");
    return nullptr;
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy(duration, factorX, factorY);
    action->autorelease();
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Uses the start scale the base call has just read: from 2 with a factor of 4 the end is 8,
    // and the reverse, with 0.25, leads from 8 back to 2.
    m_endX = m_startX * m_givenX;
    m_endY = m_startY * m_givenY;
}

ScaleBy* ScaleBy::clone() const { return create(m_duration, m_givenX, m_givenY); }

ScaleBy* ScaleBy::reverse() const {
    return create(m_duration, inverse(m_givenX), inverse(m_givenY));
}

} // namespace eng
