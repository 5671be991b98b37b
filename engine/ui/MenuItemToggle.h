#pragma once

#include <vector>

#include "engine/ui/MenuItem.h"

namespace eng {

// A menu item that shows one of its sub-items and moves on to the next (from
// the last back to the first) each time it is activated, before its callback
// runs. Selection and enabling pass to the sub-items; their own callbacks do
// not run. The toggle has the size of the sub-item shown.
class MenuItemToggle : public MenuItem {
public:
    static constexpr size_t kNoSelection = static_cast<size_t>(-1);

    // Null items are skipped; the first one is shown.
    static MenuItemToggle* create(const std::vector<MenuItem*>& items, Callback callback = nullptr);
    ~MenuItemToggle() override;

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return m_subItems; }
    // kNoSelection while there are no sub-items.
    size_t getSelectedIndex() const { return m_selectedIndex; }
    // An index past the last sub-item is ignored.
    void setSelectedIndex(size_t index);
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;

private:
    // The sub-items, retained; only the selected one is a child.
    std::vector<MenuItem*> m_subItems;
    size_t m_selectedIndex = kNoSelection;
};

} // namespace eng
