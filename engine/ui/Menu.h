#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace eng {

class MenuItem;

// A layer of menu items (its children) that follows one finger at a time at
// the menu priority, before the layers ordered by drawing: the item under a
// finger going down is selected; moving off it unselects it and moving onto
// an item selects that one; lifting the finger on the selected item
// activates it; lifting it elsewhere or a cancellation activates nothing.
// Only an enabled, visible item under the finger is hit (the front-most
// first), so a touch beside the items or on a disabled one is not claimed
// and goes on to what lies below; a claimed one is swallowed. A disabled or
// hidden menu claims nothing.
//
// The menu sits at the centre of the design area; items are placed around
// its origin.
class Menu : public Layer {
public:
    static constexpr int kHandlerPriority = -128;
    static constexpr float kDefaultPadding = 5;

    static Menu* create();
    // Null items are skipped.
    static Menu* create(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // The item under the finger the menu follows, or null.
    MenuItem* getSelectedItem() const { return m_selectedItem; }

    // Stack the items top to bottom (left to right), centred on the origin,
    // `padding` points apart.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void onExit() override;

protected:
    Menu();
    ~Menu() override;

private:
    std::vector<MenuItem*> items() const;
    // The front-most enabled, visible item under the touch, or null.
    MenuItem* itemForTouch(const Touch* touch) const;
    // Selects `item` (which may be null) in place of the selected one.
    void track(MenuItem* item);
    void stopTracking();

    bool m_enabled = true;
    bool m_tracking = false;
    // Retained: the item may leave the menu while a finger is on it.
    MenuItem* m_selectedItem = nullptr;
};

} // namespace eng
