#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace eng {

// An action spread over its duration. step(dt) adds dt to the elapsed time
// and calls update() with the progress elapsed / duration clamped to [0, 1];
// the last step always calls update(1), so the action ends exactly where it
// should even when a long frame overshoots. A zero-length action is done
// after its first step, having been updated with 1.
//
// Deriving an action: override
//   startWithTarget(target)  read the target's starting state; call the base
//                            first (it sets the target and zeroes the time),
//   update(t)                put the target in its state at progress t; t is
//                            in [0, 1] when stepped by time, but easing of the
//                            action may pass values a little outside it,
//   stop()                   undo anything temporary; call the base last (it
//                            clears the target),
//   clone()                  a fresh autoreleased copy with the same settings,
//   reverse()                a fresh autoreleased opposite, or null.
// Composite actions drive their children through startWithTarget, update
// and stop only (never step), so a derived action must not count time of its
// own in step().
class ActionInterval : public FiniteTimeAction {
public:
    float getElapsed() const { return m_elapsed; }
    // True once a step reached the end of the duration.
    bool isDone() const override { return m_done; }
    // Negative dt counts as 0.
    void step(float dt) override;
    void startWithTarget(Node* target) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() = default;
    // Negative durations count as 0.
    explicit ActionInterval(float duration);

private:
    float m_elapsed = 0;
    bool m_done = false;
};

} // namespace eng
