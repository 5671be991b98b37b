/*
 * Fades a node's colour between a start read from the node and an end colour. The absolute form
 * gets its end at creation, the relative one works it out at each start from the colour just read.
 * The cast to ColorNode made at the start decides whether updates do anything.
 */
#include "engine/actions/TintTo.h"

#include <algorithm>

#include "engine/actions/ActionMath.h"
#include "engine/base/Log.h"
#include "engine/scene/ColorNode.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// The sum is an int, so it can leave the byte range before it is clamped: 200 + 100 gives 255, and
// 50 - 80 gives 0.
uint8_t addClamped(uint8_t channel, int16_t delta) {
    return static_cast<uint8_t>(std::clamp(channel + delta, 0, 255));
}

} // namespace

TintTo* TintTo::create(float duration, Color3B color) {
    auto* action = new TintTo(duration);
    action->m_end = color;
    action->autorelease();
    return action;
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B{red, green, blue});
}

TintTo::TintTo(float duration) : ActionInterval(duration) {}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Looked up again at each start, since the action may be started on another node; null makes
    // update() do nothing.
    m_coloured = dynamic_cast<ColorNode*>(target);
    if (m_coloured)
        m_start = m_coloured->getColor();
    else
        log("TintTo: the target is not a coloured node, its colour is left as it is");
}

void TintTo::update(float t) {
    if (m_coloured) m_coloured->setColor(lerp(m_start, m_end, t));
}

TintTo* TintTo::clone() const { return create(m_duration, m_end); }

TintTo* TintTo::reverse() const {
    log("TintTo has no reverse");
    return nullptr;
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* action = new TintBy(duration, deltaRed, deltaGreen, deltaBlue);
    action->autorelease();
    return action;
}

TintBy::TintBy(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
    : TintTo(duration), m_deltaRed(deltaRed), m_deltaGreen(deltaGreen), m_deltaBlue(deltaBlue) {}

void TintBy::startWithTarget(Node* target) {
    TintTo::startWithTarget(target);
    // Needs m_start from the base call. When the target has no colour the result goes unused, as
    // update() skips it.
    m_end = {addClamped(m_start.r, m_deltaRed), addClamped(m_start.g, m_deltaGreen),
             addClamped(m_start.b, m_deltaBlue)};
}

TintBy* TintBy::clone() const { return create(m_duration, m_deltaRed, m_deltaGreen, m_deltaBlue); }

// From a channel of 200, +100 ends at 255 and the reverse then goes to 155. The casts are needed
// because negating an int16_t yields an int, which braces or narrower parameters would have to
// narrow.
TintBy* TintBy::reverse() const {
    return create(m_duration, static_cast<int16_t>(-m_deltaRed),
                  static_cast<int16_t>(-m_deltaGreen), static_cast<int16_t>(-m_deltaBlue));
}

} // namespace eng
