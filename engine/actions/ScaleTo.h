#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

// Scales the target from its scale at the start to the given one, where it
// ends exactly.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    // Null (with a log line): the starting scale is only known once it runs.
    ScaleTo* reverse() const override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY);

    // The scale given to create(); ScaleBy's factors.
    float m_givenX;
    float m_givenY;
    float m_startX = 1;
    float m_startY = 1;
    float m_endX = 1;
    float m_endY = 1;
};

// Multiplies the target's scale at the start by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    // Scales by the inverse factors; a factor 0 cannot be undone and stays 0.
    ScaleBy* reverse() const override;

private:
    using ScaleTo::ScaleTo;
};

} // namespace eng
