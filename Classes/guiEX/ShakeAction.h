#pragma once

#include "Classes/guiEX/RandomSource.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

// Jitters its target around where it stood when the action started: every
// frame the target sits at a random offset of at most the strength on each
// axis, and it is back exactly at its start when the action ends or is
// stopped. Offsets come from a RandomSource (the C library's by default).
class ShakeAction : public eng::ActionInterval {
public:
    // createWithStrength(duration, strength, strength).
    static ShakeAction* create(float duration, float strength);
    // Autoreleased; null when initialisation fails.
    static ShakeAction* createWithStrength(float duration, float strengthX, float strengthY);

    // Seconds (negative counts as 0) and the largest offsets in points; true.
    bool initWithDuration(float duration, float strengthX, float strengthY);

    // For tests and replays: the numbers the offsets are made from; kept by
    // clone() and reverse().
    void setRandomSource(RandomSource source) { m_random = std::move(source); }

    float getStrengthX() const { return m_strengthX; }
    float getStrengthY() const { return m_strengthY; }

    void startWithTarget(eng::Node* target) override;
    // A new offset each frame; the progress is not used.
    void update(float t) override;
    // The target returns to its start position.
    void stop() override;
    ShakeAction* clone() const override;
    // A shake has no direction: the same shake again.
    ShakeAction* reverse() const override;

protected:
    ShakeAction();

private:
    // An offset in [-strength, strength) from one number of the source.
    float offsetWithin(float strength);

    eng::Vec2 m_startPosition;
    float m_strengthX = 0;
    float m_strengthY = 0;
    RandomSource m_random;
};
