/*
 * Wraps an interval action and changes its pacing: the ease receives linear progress t, bends it
 * through a curve and passes the result to the inner action, whose duration it takes over. Each
 * concrete ease supplies a curve, a clone that copies the inner action too, and a reverse that
 * pairs the reversed inner action with the mirrored curve. In and Out forms are therefore each
 * other's reverse, while the InOut forms are their own. The wrapper holds a reference to the inner
 * action from construction to destruction.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/base/Assert.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
// How far the back curves pull past their end: about 10 %.
constexpr float kBackOvershoot = 1.70158f;

// With rate 2 at t 0.5, powerIn gives 0.25 and powerOut 0.75: the first starts slowly, the second
// ends slowly. A rate of 1 leaves t unchanged in both.
float powerIn(float t, float rate) { return std::pow(t, rate); }
float powerOut(float t, float rate) { return 1 - std::pow(1 - t, rate); }

float backOut(float t) {
    // Shifted so that the end is u = 0, where the product vanishes and the result is 1. At t 0 the
    // product is -1 and the result 0. In between, the curve peaks at about 1.10 near t 0.58 before
    // it settles.
    float u = t - 1;
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}

float elasticOut(float t, float period) {
    // The shift by a quarter period makes the sine -1 at t 0, so the curve starts at 0 for any
    // period. At t 1 the swing has shrunk to 2^-10, which leaves the result within 0.001 of 1. The
    // period is a divisor and must not be 0.
    return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
}

// The same curve played backwards: what reversing an eased action needs.
template <typename Curve> float mirrored(Curve curve, float t) { return 1 - curve(1 - t); }

// The inner action's reverse, eased by `Ease`; null when it has none.
template <typename Ease, typename... Settings>
ActionEase* easedReverse(const ActionInterval* inner, Settings... settings) {
    // Ease has to be the mirror of the calling class's curve. Running an action backwards also
    // swaps its start and end, so a slow start must become a slow end for the motion to retrace
    // itself.
    ActionInterval* reversed = inner->reverse();
    return reversed ? Ease::create(reversed, settings...) : nullptr;
}

// Every create passes through here, so a caller that wants to keep the new ease has to retain it.
template <typename Ease> Ease* autoreleased(Ease* ease) {
    ease->autorelease();
    return ease;
}

float durationOf(const ActionInterval* action) {
    // Checked here because the base class initialiser is the first place to use the action, ahead
    // of the retain in the constructor's body.
    ENG_ASSERT(action, "easing of a null action");
    return action->getDuration();
}

} // namespace

ActionEase::ActionEase(ActionInterval* action)
    : ActionInterval(durationOf(action)), m_inner(action) {
    m_inner->retain();
}

ActionEase::~ActionEase() { m_inner->release(); }

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

// The eased value may leave the range 0 to 1: the back and elastic curves push the inner action
// beyond its end or before its start for a while.
void ActionEase::update(float t) { m_inner->update(ease(t)); }

void ActionEase::stop() {
    // An ease without a target has no started inner action to stop.
    if (m_target) m_inner->stop();
    ActionInterval::stop();
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return autoreleased(new EaseIn(action, rate));
}
float EaseIn::curve(float t) const { return powerIn(t, m_rate); }
// The inner action is cloned instead of shared, so that the copy and the original do not drive the
// same object.
EaseIn* EaseIn::clone() const { return create(m_inner->clone(), m_rate); }
ActionEase* EaseIn::reverse() const { return easedReverse<EaseOut>(m_inner, m_rate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return autoreleased(new EaseOut(action, rate));
}
float EaseOut::curve(float t) const { return powerOut(t, m_rate); }
EaseOut* EaseOut::clone() const { return create(m_inner->clone(), m_rate); }
ActionEase* EaseOut::reverse() const { return easedReverse<EaseIn>(m_inner, m_rate); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return autoreleased(new EaseInOut(action, rate));
}
float EaseInOut::curve(float t) const {
    // Each half is squeezed into half the time and half the distance, and both meet at 0.5. With
    // rate 2, t 0.25 gives 0.25 / 2 = 0.125 and t 0.75 gives (1 + 0.75) / 2 = 0.875.
    return t < 0.5f ? powerIn(2 * t, m_rate) / 2 : (1 + powerOut(2 * t - 1, m_rate)) / 2;
}
EaseInOut* EaseInOut::clone() const { return create(m_inner->clone(), m_rate); }
// The two halves mirror each other, as 0.125 and 0.875 do above, so the same class with the same
// rate serves as its own reverse.
ActionEase* EaseInOut::reverse() const { return easedReverse<EaseInOut>(m_inner, m_rate); }

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return autoreleased(new EaseSineIn(action));
}
// The first quarter of a cosine wave, turned over: t 0.5 gives about 0.29, against about 0.71 for
// the Out form.
float EaseSineIn::curve(float t) const { return 1 - std::cos(t * kPi / 2); }
EaseSineIn* EaseSineIn::clone() const { return create(m_inner->clone()); }
ActionEase* EaseSineIn::reverse() const { return easedReverse<EaseSineOut>(m_inner); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return autoreleased(new EaseSineOut(action));
}
float EaseSineOut::curve(float t) const { return std::sin(t * kPi / 2); }
EaseSineOut* EaseSineOut::clone() const { return create(m_inner->clone()); }
ActionEase* EaseSineOut::reverse() const { return easedReverse<EaseSineIn>(m_inner); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return autoreleased(new EaseSineInOut(action));
}
// Half a cosine wave, slow at both ends: t 0.25 gives about 0.15 and t 0.75 about 0.85, which is
// why its reverse is of the same class.
float EaseSineInOut::curve(float t) const { return (1 - std::cos(t * kPi)) / 2; }
EaseSineInOut* EaseSineInOut::clone() const { return create(m_inner->clone()); }
ActionEase* EaseSineInOut::reverse() const { return easedReverse<EaseSineInOut>(m_inner); }

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return autoreleased(new EaseBackIn(action));
}
// Mirroring moves the overshoot to the start: the curve dips to about -0.10 near t 0.42 before it
// heads for 1.
float EaseBackIn::curve(float t) const { return mirrored(backOut, t); }
EaseBackIn* EaseBackIn::clone() const { return create(m_inner->clone()); }
ActionEase* EaseBackIn::reverse() const { return easedReverse<EaseBackOut>(m_inner); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return autoreleased(new EaseBackOut(action));
}
float EaseBackOut::curve(float t) const { return backOut(t); }
EaseBackOut* EaseBackOut::clone() const { return create(m_inner->clone()); }
ActionEase* EaseBackOut::reverse() const { return easedReverse<EaseBackIn>(m_inner); }

// A zero, negative or NaN period falls back to the default, which keeps the division in elasticOut
// valid.
EaseElastic::EaseElastic(ActionInterval* action, float period)
    : ActionEase(action), m_period(period > 0 ? period : kDefaultPeriod) {}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return autoreleased(new EaseElasticIn(action, period));
}
float EaseElasticIn::curve(float t) const {
    // The lambda only adapts elasticOut to the one-argument form mirrored expects; it is used
    // within this call, so capturing this is enough.
    return mirrored([this](float u) { return elasticOut(u, m_period); }, t);
}
EaseElasticIn* EaseElasticIn::clone() const { return create(m_inner->clone(), m_period); }
ActionEase* EaseElasticIn::reverse() const {
    return easedReverse<EaseElasticOut>(m_inner, m_period);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return autoreleased(new EaseElasticOut(action, period));
}
float EaseElasticOut::curve(float t) const { return elasticOut(t, m_period); }
EaseElasticOut* EaseElasticOut::clone() const { return create(m_inner->clone(), m_period); }
ActionEase* EaseElasticOut::reverse() const {
    return easedReverse<EaseElasticIn>(m_inner, m_period);
}

} // namespace eng
