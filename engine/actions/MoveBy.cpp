/*
 * Two ways of moving a node: one adds its share to wherever the node is now, the other
 * interpolates between two fixed points. Both read the node's position in startWithTarget, which
 * must run before update.
 */
#include "engine/actions/MoveBy.h"

#include "engine/actions/ActionMath.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    auto* action = new MoveBy(duration, delta);
    action->autorelease();
    return action;
}

MoveBy::MoveBy(float duration, Vec2 delta) : ActionInterval(duration), m_delta(delta) {}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    m_previous = m_start;
}

void MoveBy::update(float t) {
    Vec2 current = m_target->getPosition();
    // Whatever moved the target since the last update shifts the start as much. With a delta of
    // 10, a start of 0 and the target left at 5, an outside move to 8 makes the start 3, so t = 1
    // ends at 13.
    m_start = m_start + (current - m_previous);
    m_previous = m_start + m_delta * t;
    m_target->setPosition(m_previous);
}

MoveBy* MoveBy::clone() const { return create(m_duration, m_delta); }

MoveBy* MoveBy::reverse() const { return create(m_duration, Vec2{-m_delta.x, -m_delta.y}); }

MoveTo* MoveTo::create(float duration, Vec2 position) {
    auto* action = new MoveTo(duration, position);
    action->autorelease();
    return action;
}

MoveTo::MoveTo(float duration, Vec2 position) : ActionInterval(duration), m_end(position) {}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

// Sets the position outright, so a move made by something else meanwhile is overwritten.
void MoveTo::update(float t) { m_target->setPosition(lerp(m_start, m_end, t)); }

MoveTo* MoveTo::clone() const { return create(m_duration, m_end); }

MoveTo* MoveTo::reverse() const {
    log("MoveTo has no reverse");
    return nullptr;
}

} // namespace eng
