#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/ColorNode.h"

namespace eng {

// One choice of a Menu: the menu selects it while a finger is on it,
// unselects it when the finger leaves or is cancelled, and activates it when
// the finger is lifted on it. A disabled item is not selected or activated
// by touches. Activation runs the native callback, then the script's tap
// handler, each with the item.
class MenuItem : public ColorNode {
public:
    using Callback = std::function<void(MenuItem* sender)>;

    // A new autoreleased item without content, enabled, not selected.
    static MenuItem* create();
    static MenuItem* create(Callback callback);

    // Runs the callbacks of an enabled item.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // The item's content rectangle in its parent's space, where a touch hits it.
    Rect rect() const;

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    // Run after the callback; an empty one removes the script's.
    void setScriptTapHandler(Callback handler) { m_scriptTapHandler = std::move(handler); }

    // Sets the callback; true. Subclasses call it from their own
    // initialisation.
    bool initWithCallback(Callback callback);

protected:
    MenuItem();

private:
    bool m_enabled = true;
    bool m_selected = false;
    Callback m_callback;
    Callback m_scriptTapHandler;
};

} // namespace eng
