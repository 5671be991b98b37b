/*
 * Runs several actions side by side by giving each the same progress. That works only because the
 * constructor brings them to one common duration, wrapping shorter ones in a sequence with a
 * delay. The actions start together, are updated in list order and stop together, and the spawn
 * holds a reference to each for its lifetime.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Assert.h"

namespace eng {

Spawn* Spawn::create(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    ENG_ASSERT(!actions.empty(), "Spawn without actions");
    for (FiniteTimeAction* action : actions)
        ENG_ASSERT(action, "Spawn with a null action");
    auto* spawn = new Spawn(actions);
    spawn->autorelease();
    return spawn;
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) {
    // The longest duration must be known before the padding can be measured, hence two passes.
    for (FiniteTimeAction* action : actions)
        m_duration = std::max(m_duration, action->getDuration());
    for (FiniteTimeAction* action : actions) {
        float shortBy = m_duration - action->getDuration();
        // Beside a 3 s action, a 1 s action becomes a sequence with a 2 s delay. At t = 0.5 the
        // sequence stands at 1.5 s, so the short action has already ended.
        FiniteTimeAction* padded =
            shortBy > 0 ? Sequence::create(action, DelayTime::create(shortBy)) : action;
        // Keeps a new, autoreleased sequence alive; a padded action is itself held by its
        // sequence.
        padded->retain();
        m_actions.push_back(padded);
    }
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : m_actions)
        action->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (FiniteTimeAction* action : m_actions)
        action->startWithTarget(target);
}

void Spawn::update(float t) {
    for (FiniteTimeAction* action : m_actions) {
        action->update(t);
        // Stopped from within an action (a CallFunc that stops the node's
        // actions): the others are stopped already.
        if (!m_target) return;
    }
}

void Spawn::stop() {
    // A second stop (the spawn stopped while it ends) finds the actions
    // stopped and their targets cleared.
    if (m_target)
        for (FiniteTimeAction* action : m_actions)
            action->stop();
    ActionInterval::stop();
}

// The copies are made from the stored list, so a padded action is cloned together with its delay.
Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : m_actions)
        copies.push_back(action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reverses;
    for (FiniteTimeAction* action : m_actions) {
        FiniteTimeAction* reversed = action->reverse();
        // One action without a reverse makes the whole spawn irreversible; the reverses collected
        // so far are autoreleased and need no cleanup here.
        if (!reversed) return nullptr;
        reverses.push_back(reversed);
    }
    return create(reverses);
}

} // namespace eng
