#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"

namespace eng {

// Runs its actions together; its duration is the longest of theirs. A
// shorter action is padded with a delay (it runs as a sequence of itself
// and a DelayTime), so it ends at its own time, once, and stays ended while
// the others go on.
class Spawn : public ActionInterval {
public:
    // A new autoreleased spawn; every action must be non-null (asserted), the
    // list not empty.
    static Spawn* create(FiniteTimeAction* first, FiniteTimeAction* second);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Spawn* clone() const override;
    // The reverses run together, each ending when the spawn ends (the
    // padding comes first); null when one has no reverse.
    Spawn* reverse() const override;

private:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);

    // The actions as given, or padded to the spawn's duration.
    std::vector<FiniteTimeAction*> m_actions;
};

} // namespace eng
