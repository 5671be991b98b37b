#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

// Runs an interval action with its progress reshaped by an easing curve: the
// inner action is updated with ease(t) instead of t. ease() keeps 0 and 1
// (and anything outside them) as they are, so the eased action still starts
// and ends exactly; between them a curve may leave [0, 1] (EaseBackOut and
// EaseElasticOut overshoot). The reverse eases the inner action's reverse with the mirrored
// curve (ease-in becomes ease-out), which is the same motion played
// backwards; null when the inner action has no reverse.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

    ActionInterval* getInnerAction() const { return m_inner; }
    // Progress to eased progress.
    float ease(float t) const { return t <= 0 || t >= 1 ? t : curve(t); }

protected:
    // `action` must be non-null (asserted).
    explicit ActionEase(ActionInterval* action);
    // The curve inside (0, 1).
    virtual float curve(float t) const = 0;

    ActionInterval* m_inner;
};

// The power curves: t^rate and its mirror. A rate of 1 is linear, larger
// rates are steeper.
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return m_rate; }

protected:
    EaseRateAction(ActionInterval* action, float rate) : ActionEase(action), m_rate(rate) {}

    float m_rate;
};

// Slow start: t^rate.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    float curve(float t) const override;

private:
    using EaseRateAction::EaseRateAction;
};

// Slow end: 1 - (1 - t)^rate.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float curve(float t) const override;

private:
    using EaseRateAction::EaseRateAction;
};

// Slow start and end: EaseIn's curve on the first half, EaseOut's on the
// second; its own mirror.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float curve(float t) const override;

private:
    using EaseRateAction::EaseRateAction;
};

// Slow start along a quarter sine: 1 - cos(t * pi / 2).
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    float curve(float t) const override;

private:
    using ActionEase::ActionEase;
};

// Slow end along a quarter sine: sin(t * pi / 2).
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float curve(float t) const override;

private:
    using ActionEase::ActionEase;
};

// Slow start and end along half a cosine: (1 - cos(t * pi)) / 2; its own
// mirror.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float curve(float t) const override;

private:
    using ActionEase::ActionEase;
};

// Pulls back a little before it starts (down to about -0.1), the mirror of
// EaseBackOut.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    float curve(float t) const override;

private:
    using ActionEase::ActionEase;
};

// Overshoots the end a little (up to about 1.1) and settles back on it.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float curve(float t) const override;

private:
    using ActionEase::ActionEase;
};

// Elastic curves swing around the end in waves of `period` (in units of the
// duration; 0.3 by default) that die away.
class EaseElastic : public ActionEase {
public:
    static constexpr float kDefaultPeriod = 0.3f;
    float getPeriod() const { return m_period; }

protected:
    // Periods of 0 or less take the default.
    EaseElastic(ActionInterval* action, float period);

    float m_period;
};

// Wobbles around the start before it leaves, the mirror of EaseElasticOut.
class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    float curve(float t) const override;

private:
    using EaseElastic::EaseElastic;
};

// Shoots past the end and wobbles in on it:
// 2^(-10 t) sin((t - period / 4) * 2 pi / period) + 1.
class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float curve(float t) const override;

private:
    using EaseElastic::EaseElastic;
};

} // namespace eng
