/*
 * Cycles through a list of menu items, with only the current one attached as a child. Activation
 * steps to the next item and then runs the toggle's own callbacks; selection is passed to the
 * shown item.
 */
#include "engine/ui/MenuItemToggle.h"

namespace eng {

MenuItemToggle* MenuItemToggle::create(const std::vector<MenuItem*>& items, Callback callback) {
    auto* toggle = new MenuItemToggle();
    toggle->initWithCallback(std::move(callback));
    for (MenuItem* item : items)
        if (item) toggle->addSubItem(item);
    toggle->autorelease();
    return toggle;
}

MenuItemToggle::~MenuItemToggle() {
    for (MenuItem* item : m_subItems)
        item->release();
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    // Sub-items that are not shown have no parent to hold them, so the toggle keeps its own
    // reference until its destructor.
    item->retain();
    m_subItems.push_back(item);
    if (m_selectedIndex == kNoSelection) setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(size_t index) {
    if (index >= m_subItems.size() || index == m_selectedIndex) return;
    if (MenuItem* shown = getSelectedItem()) {
        // The highlight moves with the selection: the old item loses it here and the new one gets
        // it below.
        if (isSelected()) shown->unselected();
        removeChild(shown, false);
    }
    m_selectedIndex = index;
    MenuItem* item = m_subItems[index];
    addChild(item);
    if (isSelected()) item->selected();
    Size size = item->getContentSize();
    setContentSize(size);
    item->setPosition(size.width / 2, size.height / 2);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return m_selectedIndex < m_subItems.size() ? m_subItems[m_selectedIndex] : nullptr;
}

void MenuItemToggle::activate() {
    if (!isEnabled()) return;
    // Stepping first lets the callbacks see the new item. With three items, index 2 goes to 3 % 3
    // = 0.
    if (!m_subItems.empty()) setSelectedIndex((m_selectedIndex + 1) % m_subItems.size());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden items are set too, so one shown later matches the toggle.
    for (MenuItem* item : m_subItems)
        item->setEnabled(enabled);
}

} // namespace eng
