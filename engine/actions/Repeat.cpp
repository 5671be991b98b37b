/*
 * Plays an inner action over and over, a counted number of times or without end. The counted form
 * turns its progress into a number of runs, finishes those it has passed and gives the fraction
 * left to the current one. The endless form steps its inner action by time and restarts it when
 * done. Both hold a reference to the inner action for life, and both look at m_target after
 * running it, since it may have stopped them from within.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

#include "engine/actions/ActionMath.h"
#include "engine/base/Assert.h"

namespace eng {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    ENG_ASSERT(action, "Repeat of a null action");
    auto* repeat = new Repeat(action, times);
    repeat->autorelease();
    return repeat;
}

Repeat::Repeat(FiniteTimeAction* action, unsigned int times) : m_inner(action), m_times(times) {
    m_inner->retain();
    m_duration = m_inner->getDuration() * static_cast<float>(times);
}

Repeat::~Repeat() { m_inner->release(); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    // With 0 times the inner action is never started, and update() and stop() then leave it alone.
    m_innerRunning = m_times > 0;
    if (m_innerRunning) m_inner->startWithTarget(target);
}

bool Repeat::finishRun() {
    m_inner->update(1);
    // No target means the update stopped this repeat, and stop() has already stopped the inner
    // action.
    if (!m_target) return false;
    m_inner->stop();
    m_innerRunning = false;
    ++m_completed;
    if (m_completed < m_times) {
        m_inner->startWithTarget(m_target);
        m_innerRunning = true;
    }
    return true;
}

void Repeat::update(float t) {
    bool atEnd = t >= 1;
    // In runs of the inner action: 2.5 is halfway through the third run.
    float runs = atEnd ? static_cast<float>(m_times) : t * static_cast<float>(m_times);
    while (m_completed < m_times &&
           (atEnd || reachedMark(runs, static_cast<float>(m_completed + 1)))) {
        if (!finishRun()) return;
    }
    // An easing may take t back below the runs already finished; the current run is then held at
    // its start instead of getting negative progress.
    if (m_completed < m_times)
        m_inner->update(std::max(runs - static_cast<float>(m_completed), 0.0f));
}

void Repeat::stop() {
    if (m_innerRunning) m_inner->stop();
    m_innerRunning = false;
    ActionInterval::stop();
}

// The inner action is copied too, as two repeats sharing one would disturb each other's run.
Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* reversed = m_inner->reverse();
    return reversed ? create(reversed, m_times) : nullptr;
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    ENG_ASSERT(action, "RepeatForever of a null action");
    auto* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

RepeatForever::RepeatForever(ActionInterval* action) : m_inner(action) { m_inner->retain(); }

RepeatForever::~RepeatForever() { m_inner->release(); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    m_inner->step(dt);
    while (m_target && m_inner->isDone()) {
        // Read before the restart, which begins a new count. A 1 s action stepped to 2.5 s leaves
        // 1.5 s: the loop spends it on one whole run and 0.5 s of the next.
        float overshoot = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // An action of no length runs once per step, not endlessly.
        if (m_inner->getDuration() <= 0) return;
        // Even with no time left over: the new run starts now, and an instant
        // action at its start belongs to this moment.
        m_inner->step(overshoot);
    }
}

void RepeatForever::stop() {
    if (m_target) m_inner->stop();
    Action::stop();
}

RepeatForever* RepeatForever::clone() const { return create(m_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* reversed = m_inner->reverse();
    return reversed ? create(reversed) : nullptr;
}

} // namespace eng
