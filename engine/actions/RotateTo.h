#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

// Turns the target from its rotation at the start to the given angle
// (degrees, clockwise), where it ends exactly. The turn is the plain
// difference of the angles, not the shortest way round: from 0 to 270 it
// turns 270 degrees clockwise.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    // Null (with a log line): the starting angle is only known once it runs.
    RotateTo* reverse() const override;

protected:
    RotateTo(float duration, float degrees);

    // The angle given to create(); RotateBy's turn.
    float m_given;
    float m_start = 0;
    float m_end = 0;
};

// Turns the target by the given degrees (clockwise) from its rotation at the
// start.
class RotateBy : public RotateTo {
public:
    static RotateBy* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    RotateBy* clone() const override;
    // Turns back by the same angle.
    RotateBy* reverse() const override;

private:
    using RotateTo::RotateTo;
};

} // namespace eng
