/*
 * Default action behaviour: starting records both targets, stopping clears only the current one,
 * and stepping does nothing.
 */
#include "engine/scene/Action.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() { m_target = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

} // namespace eng
