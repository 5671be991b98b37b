#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace eng {

// Moves the target by `delta` from where it is when the action starts. Moves
// add up: when something else moves the target while it runs (another MoveBy
// in a spawn, a script), the action carries on from there, so two MoveBy
// actions run together move the target by the sum of both.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    // Moves by -delta.
    MoveBy* reverse() const override;

private:
    MoveBy(float duration, Vec2 delta);

    Vec2 m_delta;
    Vec2 m_start;
    // Where this action last put the target.
    Vec2 m_previous;
};

// Moves the target in a straight line to `position`, where it ends exactly.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 position);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    // Null (with a log line): the starting point is only known once it runs.
    MoveTo* reverse() const override;

private:
    MoveTo(float duration, Vec2 position);

    Vec2 m_end;
    Vec2 m_start;
};

} // namespace eng
