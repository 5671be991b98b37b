/*
 * Holds the frames of an animation with their timing, and builds copies of it. Both list-taking
 * factories go through addFrame(), which retains each frame and keeps the running total of delay
 * units that getDuration() multiplies by the delay per unit. Copies in either order are filled
 * with cloned frames and finished by copyWithFrames().
 */
#include "engine/actions/Animation.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"

namespace eng {

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits) {
    ENG_ASSERT(frame, "AnimationFrame without a sprite frame");
    auto* animationFrame = new AnimationFrame(frame, delayUnits);
    animationFrame->autorelease();
    return animationFrame;
}

AnimationFrame::AnimationFrame(SpriteFrame* frame, float delayUnits)
    : m_frame(frame), m_delayUnits(delayUnits) {
    m_frame->retain();
}

AnimationFrame::~AnimationFrame() { m_frame->release(); }

// The copy is a new object but shares the sprite frame, which it retains for itself.
AnimationFrame* AnimationFrame::clone() const { return create(m_frame, m_delayUnits); }

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit,
                             unsigned int loops) {
    Animation* animation = create();
    for (AnimationFrame* frame : frames)
        animation->addFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                             unsigned int loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames)
        animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delay);
    animation->setLoops(loops);
    return animation;
}

Animation::~Animation() {
    for (AnimationFrame* frame : m_frames)
        frame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Animation: a missing sprite frame is left out");
        return;
    }
    // The new frame is autoreleased; the retain in addFrame() is what keeps it.
    addFrame(AnimationFrame::create(frame, 1));
}

void Animation::addFrame(AnimationFrame* frame) {
    ENG_ASSERT(frame, "Animation with a null frame");
    frame->retain();
    m_frames.push_back(frame);
    // Summed once on adding. A frame has no setter for its units, so the total stays in step with
    // the list.
    m_totalDelayUnits += frame->getDelayUnits();
}

Animation* Animation::copyWithFrames(const std::vector<AnimationFrame*>& frames) const {
    Animation* copy = create(frames, m_delayPerUnit, m_loops);
    // The factory takes the delay and loops but not this flag, so it is carried over separately.
    copy->setRestoreOriginalFrame(m_restoreOriginalFrame);
    return copy;
}

Animation* Animation::clone() const {
    std::vector<AnimationFrame*> copies;
    for (AnimationFrame* frame : m_frames)
        copies.push_back(frame->clone());
    return copyWithFrames(copies);
}

Animation* Animation::reversed() const {
    std::vector<AnimationFrame*> copies;
    // Each frame keeps its own delay: units of 1, 2, 3 become 3, 2, 1 and the duration is
    // unchanged.
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it)
        copies.push_back((*it)->clone());
    return copyWithFrames(copies);
}

} // namespace eng
