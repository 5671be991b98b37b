/*
 * Runs a stored function from update(), which step() reaches with progress 1 whatever the frame
 * time; the copies made by clone() and reverse() hold the same function.
 */
#include "engine/actions/ActionInstant.h"

#include <utility>

namespace eng {

void ActionInstant::step(float) { update(1); }

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc(std::move(function));
    action->autorelease();
    return action;
}

CallFunc::CallFunc(std::function<void()> function) : m_function(std::move(function)) {}

void CallFunc::update(float) {
    // Calling an empty std::function would throw, hence the test.
    if (m_function) m_function();
}

CallFunc* CallFunc::clone() const { return create(m_function); }

CallFunc* CallFunc::reverse() const { return clone(); }

} // namespace eng
