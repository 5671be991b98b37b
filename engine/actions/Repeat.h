#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

// Runs an action a number of times; its duration is the action's times the
// count. Each run ends with the action's update(1) and stop(), and the next
// starts it again on the target (so a MoveBy moves on from where the last
// run ended). A long step that passes several ends runs each of them.
class Repeat : public ActionInterval {
public:
    // A new autoreleased repeat of `action` (non-null, asserted); 0 times
    // makes an action that does nothing.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;
    // The action's reverse, as many times; null when it has none.
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return m_inner; }
    unsigned int getTimes() const { return m_times; }

private:
    Repeat(FiniteTimeAction* action, unsigned int times);
    // Ends the run under way and starts the next one; false when that
    // stopped the repeat itself (a CallFunc that stops the node's actions).
    bool finishRun();

    FiniteTimeAction* m_inner;
    unsigned int m_times;
    unsigned int m_completed = 0;
    bool m_innerRunning = false;
};

// Runs an interval action again and again, never done; only stopping it (or
// the node's cleanup) ends it. The time a step runs past the end of one run
// goes to the next, so the runs keep their rhythm whatever the frame times.
// It has no duration, so it cannot be part of a sequence, spawn or repeat.
class RepeatForever : public Action {
public:
    // A new autoreleased action around `action` (non-null, asserted).
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    RepeatForever* clone() const override;
    // Repeats the action's reverse; null when it has none.
    RepeatForever* reverse() const;

    ActionInterval* getInnerAction() const { return m_inner; }

private:
    explicit RepeatForever(ActionInterval* action);

    ActionInterval* m_inner;
};

} // namespace eng
