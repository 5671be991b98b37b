/*
 * Plays a list of actions in order by mapping its own progress to seconds and comparing them with
 * the end time of each action. An update first finishes every action whose end has been reached,
 * then starts the current one if needed and gives it its share of progress. m_current only moves
 * forward between starts, and m_currentRunning tells whether that action still needs a stop. The
 * list is retained for the sequence's lifetime.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>
#include <utility>

#include "engine/actions/ActionMath.h"
#include "engine/base/Assert.h"

namespace eng {

Sequence* Sequence::create(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    ENG_ASSERT(!actions.empty(), "Sequence without actions");
    for (FiniteTimeAction* action : actions)
        ENG_ASSERT(action, "Sequence with a null action");
    auto* sequence = new Sequence(actions);
    sequence->autorelease();
    return sequence;
}

Sequence::Sequence(std::vector<FiniteTimeAction*> actions) : m_actions(std::move(actions)) {
    float end = 0;
    for (FiniteTimeAction* action : m_actions) {
        action->retain();
        // Durations of 1, 0 and 2 give the ends 1, 1 and 3.
        end += action->getDuration();
        m_ends.push_back(end);
    }
    m_duration = end;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : m_actions)
        action->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentRunning = false;
}

// An action is started only when its turn comes, so it reads the target as the actions before it
// left it.
void Sequence::startCurrentIfIdle() {
    if (m_currentRunning) return;
    m_actions[m_current]->startWithTarget(m_target);
    m_currentRunning = true;
}

bool Sequence::finishCurrent() {
    // An action passed within a single step has not been started yet, and needs its start before
    // update(1).
    startCurrentIfIdle();
    FiniteTimeAction* action = m_actions[m_current];
    action->update(1);
    // The update stopped the whole sequence, and stop() has already stopped this action and
    // cleared the flag.
    if (!m_target) return false;
    action->stop();
    m_currentRunning = false;
    ++m_current;
    return true;
}

void Sequence::update(float t) {
    bool atEnd = t >= 1;
    // At the end the loop below goes by atEnd instead of comparing times, so rounding cannot leave
    // the last action unfinished.
    float time = atEnd ? m_duration : std::max(t, 0.0f) * m_duration;
    while (m_current < m_actions.size() && (atEnd || reachedMark(time, m_ends[m_current]))) {
        if (!finishCurrent()) return;
    }
    if (m_current == m_actions.size()) return;
    startCurrentIfIdle();
    // Not zero: an action of no length ends where it starts, so the loop
    // above has run it.
    float duration = m_actions[m_current]->getDuration();
    // With ends of 1 and 3, a time of 2 is (2 - 1) / 2 = 0.5 of the second action.
    float progress = (time - startOf(m_current)) / duration;
    m_actions[m_current]->update(std::clamp(progress, 0.0f, 1.0f));
}

void Sequence::stop() {
    if (m_currentRunning) m_actions[m_current]->stop();
    m_currentRunning = false;
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : m_actions)
        copies.push_back(action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reverses;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* reversed = (*it)->reverse();
        if (!reversed) return nullptr;
        reverses.push_back(reversed);
    }
    return create(reverses);
}

} // namespace eng
