#pragma once

#include <vector>

#include "engine/core/Event.h"

namespace eng {

class Touch;

// Touches that changed together, all in one phase. The dispatcher hands each
// one-by-one listener an event of a single touch.
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    // The touches are not retained: the sender keeps them for the dispatch.
    EventTouch(EventCode code, std::vector<Touch*> touches);

    EventCode getEventCode() const { return m_code; }
    const std::vector<Touch*>& getTouches() const { return m_touches; }

private:
    friend class EventDispatcher;
    friend class EventListenerTouchOneByOne;

    EventCode m_code;
    std::vector<Touch*> m_touches;
    // The answer of the listener just called to a BEGAN: it claimed the touch.
    bool m_claimed = false;
};

} // namespace eng
