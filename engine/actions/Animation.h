#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class SpriteFrame;

// One frame of a frame animation: a sprite frame (retained) shown for a
// number of delay units.
class AnimationFrame : public Ref {
public:
    // `frame` must be non-null (asserted).
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits);
    ~AnimationFrame() override;

    SpriteFrame* getSpriteFrame() const { return m_frame; }
    float getDelayUnits() const { return m_delayUnits; }
    AnimationFrame* clone() const;

private:
    AnimationFrame(SpriteFrame* frame, float delayUnits);

    SpriteFrame* m_frame;
    float m_delayUnits;
};

// The frames of a frame animation and how they play: a frame lasts its delay
// units times the delay per unit, the frames play `loops` times (at least
// once), and the sprite may get back the frame it showed before once the
// animation ends or is stopped. Played by Animate.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit,
                             unsigned int loops = 1);
    // Each frame for one unit of `delay` seconds. A null frame (a name the
    // sprite-frame cache did not have) is left out with a log line.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delay = 0, unsigned int loops = 1);
    ~Animation() override;

    // Adds the frame for one delay unit; a null frame is left out with a
    // log line.
    void addSpriteFrame(SpriteFrame* frame);
    // `frame` must be non-null (asserted).
    void addFrame(AnimationFrame* frame);
    const std::vector<AnimationFrame*>& getFrames() const { return m_frames; }
    float getTotalDelayUnits() const { return m_totalDelayUnits; }

    // Seconds per delay unit.
    void setDelayPerUnit(float seconds) { m_delayPerUnit = seconds; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    // Seconds of one play of the frames.
    float getDuration() const { return m_totalDelayUnits * m_delayPerUnit; }
    // 0 counts as 1.
    void setLoops(unsigned int loops) { m_loops = loops > 0 ? loops : 1; }
    unsigned int getLoops() const { return m_loops; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }

    // A copy with copies of the frames.
    Animation* clone() const;
    // A copy with the frames in the opposite order.
    Animation* reversed() const;

private:
    Animation() = default;
    Animation* copyWithFrames(const std::vector<AnimationFrame*>& frames) const;

    std::vector<AnimationFrame*> m_frames;
    float m_totalDelayUnits = 0;
    float m_delayPerUnit = 0;
    unsigned int m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

} // namespace eng
