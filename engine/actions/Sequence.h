#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace eng {

// Runs its actions one after the other; its duration is the sum of theirs
// and each gets exactly its own share of the time. A long step that passes
// the end of several actions runs each of them to its end (update(1), then
// stop) in order, so nothing is skipped: an instant action (CallFunc) runs
// once as the sequence passes it, even in a step of zero length.
//
// Time only runs forward across the children: progress is taken in [0, 1],
// and an easing that swings back past a child's end does not start that
// child again. An action object may appear in one composite at a time, once
// (clone it to use it again).
class Sequence : public ActionInterval {
public:
    // A new autoreleased sequence; every action must be non-null (asserted),
    // the list not empty.
    static Sequence* create(FiniteTimeAction* first, FiniteTimeAction* second);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Stops the action that is running, if any.
    void stop() override;
    Sequence* clone() const override;
    // The reverses in the opposite order; null when one has no reverse.
    Sequence* reverse() const override;

    const std::vector<FiniteTimeAction*>& getActions() const { return m_actions; }

private:
    explicit Sequence(std::vector<FiniteTimeAction*> actions);
    float startOf(size_t index) const { return index == 0 ? 0 : m_ends[index - 1]; }
    void startCurrentIfIdle();
    // Runs the current action to its end and moves on; false when that
    // stopped the sequence itself (a CallFunc that stops the node's actions).
    bool finishCurrent();

    std::vector<FiniteTimeAction*> m_actions;
    // Seconds from the sequence's start to the end of each action.
    std::vector<float> m_ends;
    size_t m_current = 0;
    bool m_currentRunning = false;
};

} // namespace eng
