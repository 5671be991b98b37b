/*
 * Shakes a node by placing it at a fresh random offset on every update. The position is remembered
 * when the action starts, and each offset is added to that rather than to the current position, so
 * offsets do not accumulate and stopping can restore the start exactly.
 */
#include "Classes/guiEX/ShakeAction.h"

#include <algorithm>

#include "engine/scene/Node.h"

ShakeAction::ShakeAction() : m_random(cLibraryRandom()) {}

ShakeAction* ShakeAction::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

ShakeAction* ShakeAction::createWithStrength(float duration, float strengthX, float strengthY) {
    return eng::autoreleasedIfInitialised(new ShakeAction(), [&](ShakeAction* action) {
        return action->initWithDuration(duration, strengthX, strengthY);
    });
}

bool ShakeAction::initWithDuration(float duration, float strengthX, float strengthY) {
    setDuration(std::max(duration, 0.0f));
    m_strengthX = strengthX;
    m_strengthY = strengthY;
    return true;
}

void ShakeAction::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
}

float ShakeAction::offsetWithin(float strength) {
    // 2^-31 maps the source's range onto [0, 1).
    double unit = static_cast<double>(m_random()) / 2147483648.0;
    // For strength 10, a unit of 0 gives -10, 0.5 gives 0 and 0.75 gives 5.
    return static_cast<float>(unit * 2 * strength - strength);
}

void ShakeAction::update(float) {
    // Drawn in this order, x first, so a seeded generator replays a shake.
    float dx = offsetWithin(m_strengthX);
    float dy = offsetWithin(m_strengthY);
    m_target->setPosition(m_startPosition + eng::Vec2{dx, dy});
}

void ShakeAction::stop() {
    if (m_target) m_target->setPosition(m_startPosition);
    ActionInterval::stop();
}

ShakeAction* ShakeAction::clone() const {
    ShakeAction* copy = createWithStrength(m_duration, m_strengthX, m_strengthY);
    // The function object is copied: state it holds by value continues separately in the clone,
    // while rand() stays shared.
    copy->setRandomSource(m_random);
    return copy;
}

ShakeAction* ShakeAction::reverse() const { return clone(); }
