#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace eng {

class Animation;
class Sprite;
class SpriteFrame;

// Plays a frame animation on a sprite: at each frame's start the sprite is
// given that frame, loop after loop; the duration is the animation's times
// its loops. A long step shows the frame the time has reached (the frames it
// passed are not shown one by one), and the last step always leaves the last
// frame. When the animation restores the original frame, stopping the action
// (at its end or before) gives the sprite back the frame it showed at the
// start. On a node that is not a sprite it logs one line when it starts and
// does nothing.
class Animate : public ActionInterval {
public:
    // `animation` must be non-null (asserted); it is retained, and its
    // frames and timing are taken as they are now.
    static Animate* create(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // Plays a copy of the animation.
    Animate* clone() const override;
    // Plays the frames in the opposite order.
    Animate* reverse() const override;

    Animation* getAnimation() const { return m_animation; }
    // The index of the frame last shown, or -1 before the first.
    int getCurrentFrameIndex() const { return static_cast<int>(m_nextFrame) - 1; }

private:
    explicit Animate(Animation* animation);
    void showFramesUpTo(float loopProgress);
    void restoreOriginalFrame();

    Animation* m_animation;
    // Where each frame starts, as a fraction of one loop.
    std::vector<float> m_frameStarts;
    unsigned int m_loops;
    Sprite* m_sprite = nullptr;
    SpriteFrame* m_originalFrame = nullptr;
    size_t m_nextFrame = 0;
    unsigned int m_loopsStarted = 0;
};

} // namespace eng
