#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

// Does nothing for its duration: a pause in a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    void update(float t) override;
    DelayTime* clone() const override;
    // A delay of the same length.
    DelayTime* reverse() const override;

private:
    explicit DelayTime(float duration);
};

} // namespace eng
