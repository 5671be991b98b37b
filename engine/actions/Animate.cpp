/*
 * Turns progress into sprite frames. The constructor fixes where each frame starts as a fraction
 * of one loop; update() splits the progress into a loop number and a position in that loop, and
 * showFramesUpTo() advances m_nextFrame past the starts reached and shows the last of them.
 * startWithTarget() must run first, since it finds the sprite and rewinds the counters.
 */
#include "engine/actions/Animate.h"

#include <algorithm>

#include "engine/actions/ActionMath.h"
#include "engine/actions/Animation.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {

float durationOf(const Animation* animation) {
    ENG_ASSERT(animation, "Animate without an animation");
    return animation->getDuration() * static_cast<float>(animation->getLoops());
}

} // namespace

Animate* Animate::create(Animation* animation) {
    auto* action = new Animate(animation);
    action->autorelease();
    return action;
}

Animate::Animate(Animation* animation)
    : ActionInterval(durationOf(animation)), m_animation(animation),
      m_loops(animation->getLoops()) {
    m_animation->retain();
    float total = m_animation->getTotalDelayUnits();
    float units = 0;
    for (AnimationFrame* frame : m_animation->getFrames()) {
        // Delays of 1, 2 and 1 units give starts at 0, 0.25 and 0.75. With a total of 0, each
        // start is 0, which avoids a division by zero.
        m_frameStarts.push_back(total > 0 ? units / total : 0);
        units += frame->getDelayUnits();
    }
}

Animate::~Animate() {
    if (m_originalFrame) m_originalFrame->release();
    m_animation->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    m_nextFrame = 0;
    m_loopsStarted = 0;
    if (!m_sprite) {
        log("Animate: the target is not a sprite, no frame is shown");
        return;
    }
    if (m_animation->getRestoreOriginalFrame()) {
        if (m_originalFrame) m_originalFrame->release();
        m_originalFrame = m_sprite->getSpriteFrame();
        m_originalFrame->retain();
    }
}

void Animate::update(float t) {
    if (!m_sprite || m_frameStarts.empty()) return;
    t = std::clamp(t, 0.0f, 1.0f);
    // The loop under way (the last one at the end) and how far into it.
    float loops = t * static_cast<float>(m_loops);
    auto loop = static_cast<unsigned int>(loops);
    // Rounding can leave the product a hair under a whole loop, and that counts as the next loop
    // begun.
    if (reachedMark(loops, static_cast<float>(loop + 1))) ++loop;
    // At t = 1 with 3 loops the product is 3, but the last loop has index 2.
    loop = std::min(loop, m_loops - 1);
    if (loop > m_loopsStarted) {
        m_loopsStarted = loop;
        m_nextFrame = 0;
    }
    // The end is passed as exactly 1 because the subtraction may round; a loop entered early by
    // rounding gives a tiny negative, raised to 0.
    showFramesUpTo(t >= 1 ? 1 : std::max(loops - static_cast<float>(loop), 0.0f));
}

void Animate::showFramesUpTo(float loopProgress) {
    size_t reached = m_nextFrame;
    while (reached < m_frameStarts.size() && reachedMark(loopProgress, m_frameStarts[reached]))
        ++reached;
    // Nothing new was reached, so the sprite is left alone; this also keeps reached - 1 from going
    // below 0.
    if (reached == m_nextFrame) return;
    m_nextFrame = reached;
    m_sprite->setSpriteFrame(m_animation->getFrames()[reached - 1]->getSpriteFrame());
}

void Animate::stop() {
    restoreOriginalFrame();
    // Must come before m_sprite is cleared, as the frame is given back through it.
    m_sprite = nullptr;
    ActionInterval::stop();
}

void Animate::restoreOriginalFrame() {
    if (!m_originalFrame) return;
    if (m_sprite) m_sprite->setSpriteFrame(m_originalFrame);
    m_originalFrame->release();
    m_originalFrame = nullptr;
}

Animate* Animate::clone() const { return create(m_animation->clone()); }

Animate* Animate::reverse() const { return create(m_animation->reversed()); }

} // namespace eng
