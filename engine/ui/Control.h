#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/scene/Layer.h"

namespace eng {

class Event;
class Touch;

// A layer that turns one finger at a time into control events: the base of
// buttons, sliders and check boxes. It has a state (normal, highlighted,
// disabled, selected) that its look follows through needsLayout(), and it
// tells what happened to targets added with
// addTargetWithActionForControlEvents and to script handlers registered per
// event type, in that order.
//
// Touches come through a swallowing listener bound to the control's place in
// the drawing order. The base follows a touch like this:
//   began inside      touch down (highlighted first)
//   moved             drag inside / drag outside; crossing the edge sends
//                     drag exit then drag outside, or drag enter then drag
//                     inside (highlighted while inside)
//   ended             up inside or up outside (highlight off first)
//   cancelled         cancel (highlight off first)
// A disabled or invisible control (or one below an invisible parent) claims
// no touch. Unlike a full-screen layer, the anchor point counts for the
// position; the content size is the control's own (0 x 0 at first).
class Control : public Layer {
public:
    // States (one at a time).
    static constexpr int kStateNormal = 1;
    static constexpr int kStateHighlighted = 2;
    static constexpr int kStateDisabled = 4;
    static constexpr int kStateSelected = 8;

    // Event bits; a mask may hold several.
    static constexpr int kEventTouchDown = 1;
    static constexpr int kEventDragInside = 2;
    static constexpr int kEventDragOutside = 4;
    static constexpr int kEventDragEnter = 8;
    static constexpr int kEventDragExit = 16;
    static constexpr int kEventTouchUpInside = 32;
    static constexpr int kEventTouchUpOutside = 64;
    static constexpr int kEventTouchCancel = 128;
    static constexpr int kEventValueChanged = 256;
    static constexpr int kEventCount = 9;

    using Action = std::function<void(Control* sender, int event)>;

    static Control* create();
    ~Control() override;

    virtual bool init();

    // Disabled: state disabled, no touches claimed. Re-lays out.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Re-lays out.
    virtual void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Re-lays out.
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    int getState() const { return m_state; }

    // Brings the look in line with the state; the base has nothing to show.
    virtual void needsLayout() {}

    // Calls `action` for every event of the mask `events`; `target` names
    // the entry for removal (null: none).
    void addTargetWithActionForControlEvents(void* target, Action action, int events);
    // Removes the target's actions for the events of the mask (a null
    // target: every action of those events).
    void removeTargetWithActionForControlEvents(void* target, int events);
    // Runs the actions, then the script handler, of each event of the mask,
    // lowest bit first. The control stays alive meanwhile.
    void sendActionsForControlEvents(int events);

    // Script handlers by event type: `handler` (a script-handler registry
    // id, now owned by the control) runs for every event of the mask,
    // replacing the handler each of those events had. A handler no event
    // holds any more is released through the script hook.
    void registerControlEventHandler(int handler, int events);
    void unregisterControlEventHandler(int events);
    // The handler of one event bit, 0 for none.
    int getControlEventHandler(int event) const;
    // Installed by the script layer: runs `handler` with the control and the
    // event, or releases it when event is 0.
    using ControlScriptHook = void (*)(Control* control, int handler, int event);
    static void setControlScriptHook(ControlScriptHook hook);

    // The touch in the control's own space.
    Vec2 getTouchLocation(Touch* touch) const;
    // Whether the touch lies inside the control's bounding box.
    bool isTouchInside(Touch* touch) const;
    // The control and every ancestor are visible.
    bool hasVisibleParents() const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    Control();
    // Recomputes the state from the flags: disabled, else highlighted, else
    // selected, else normal.
    void updateState();

    int m_state = kStateNormal;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;

private:
    struct TargetAction {
        void* target;
        Action action;
    };
    void runScriptHandler(int event);
    void releaseHandlerIfUnused(int handler);

    // Whether the touch being followed was inside at its last move.
    bool m_touchWasInside = false;
    std::map<int, std::vector<TargetAction>> m_actions;
    std::map<int, int> m_scriptHandlers;
};

} // namespace eng
