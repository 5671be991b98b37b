#pragma once

#include <functional>

#include "engine/actions/FiniteTimeAction.h"

namespace eng {

// An action that happens at once: its one step calls update(1) and it is
// done.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return true; }
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    ActionInstant() = default;
};

// Calls a function once when it runs (the script layer wraps a script
// function in it). Its reverse is a copy: a call has no opposite.
class CallFunc : public ActionInstant {
public:
    // A new autoreleased action; an empty function makes an action that does
    // nothing.
    static CallFunc* create(std::function<void()> function);

    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

private:
    explicit CallFunc(std::function<void()> function);

    std::function<void()> m_function;
};

} // namespace eng
