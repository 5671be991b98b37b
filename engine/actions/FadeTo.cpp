/*
 * Moves a node's opacity from the value found at the start to a fixed end value. FadeIn and
 * FadeOut only set that end to 255 or 0 and name each other as reverse.
 */
#include "engine/actions/FadeTo.h"

#include "engine/actions/ActionMath.h"
#include "engine/base/Log.h"
#include "engine/scene/ColorNode.h"
#include "engine/scene/Node.h"

namespace eng {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo(duration, opacity);
    action->autorelease();
    return action;
}

FadeTo::FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), m_end(opacity) {}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Looked up on every start; a null result makes update() do nothing while the action still
    // runs its full time.
    m_coloured = dynamic_cast<ColorNode*>(target);
    if (m_coloured)
        m_start = m_coloured->getOpacity();
    else
        log("FadeTo: the target is not a coloured node, its opacity is left as it is");
}

void FadeTo::update(float t) {
    // From 0 to 255, t = 0.5 gives 127.5, rounded to 128; an eased t of 1.1 gives 280.5, held at
    // 255.
    if (m_coloured) m_coloured->setOpacity(lerpByte(m_start, m_end, t));
}

FadeTo* FadeTo::clone() const { return create(m_duration, m_end); }

// The starting opacity is known only once the action runs, so there is no end value to give an
// opposite.
FadeTo* FadeTo::reverse() const {
    log("FadeTo has no reverse");
    return nullptr;
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn(duration);
    action->autorelease();
    return action;
}

FadeIn::FadeIn(float duration) : FadeTo(duration, 255) {}

FadeIn* FadeIn::clone() const { return create(m_duration); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(m_duration); }

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut(duration);
    action->autorelease();
    return action;
}

FadeOut::FadeOut(float duration) : FadeTo(duration, 0) {}

FadeOut* FadeOut::clone() const { return create(m_duration); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(m_duration); }

} // namespace eng
