#pragma once

#include <functional>

#include "engine/core/EventListener.h"

namespace eng {

class Touch;

// Follows touches one at a time. A touch reaches onTouchBegan of every
// listener in dispatch order; the listeners whose onTouchBegan returns true
// claim it, and only they get its moves, its end or its cancellation. A
// swallowing listener that claims a touch keeps the listeners after it from
// seeing that touch at all. A listener without onTouchBegan claims nothing
// and so receives nothing. The event passed along holds that one touch.
class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* kListenerID = "__eng_touch_one_by_one";

    // A new autoreleased listener with no callbacks that does not swallow.
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    bool isSwallowTouches() const { return m_swallowTouches; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

protected:
    void onEvent(Event* event) override;

private:
    EventListenerTouchOneByOne();

    bool m_swallowTouches = false;
};

} // namespace eng
