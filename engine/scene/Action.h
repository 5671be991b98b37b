#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

// Something that changes a node over time, run by the action manager: it is
// started with a target, stepped once per frame with the frame's dt, and
// removed once it is done (or stopped). The concrete actions live in
// engine/actions.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh copy that has not started.
    virtual Action* clone() const = 0;
    virtual bool isDone() const { return true; }
    // Called when the action is run on `target`.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the target is cleared.
    virtual void stop();
    // dt: seconds since the last step.
    virtual void step(float dt);
    // t: progress in [0, 1] for timed actions.
    virtual void update(float t);

    Node* getTarget() const { return m_target; }
    // The node the action was started on (composite actions change their
    // children's target).
    Node* getOriginalTarget() const { return m_originalTarget; }
    void setTarget(Node* target) { m_target = target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
};

} // namespace eng
