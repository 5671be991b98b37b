/*
 * Wraps a label as a menu item, keeping the item's size equal to the label's and showing state by
 * scale and colour. The scale and colour in use before a state change are saved so that they can
 * be put back.
 */
#include "engine/ui/MenuItemLabel.h"

#include "engine/scene/LabelTTF.h"

namespace eng {

MenuItemLabel* MenuItemLabel::create(LabelTTF* label, Callback callback) {
    if (!label) return nullptr;
    auto* item = new MenuItemLabel();
    item->initWithLabel(label, std::move(callback));
    item->autorelease();
    return item;
}

bool MenuItemLabel::initWithLabel(LabelTTF* label, Callback callback) {
    initWithCallback(std::move(callback));
    m_label = label;
    label->setAnchorPoint({0, 0});
    label->setPosition(0, 0);
    addChild(label);
    fitToLabel();
    return true;
}

void MenuItemLabel::fitToLabel() { setContentSize(m_label->getContentSize()); }

void MenuItemLabel::setString(const std::string& text) {
    m_label->setString(text);
    fitToLabel();
}

void MenuItemLabel::setDisabledColor(Color3B color) {
    m_disabledColor = color;
    if (!isEnabled()) m_label->setColor(color);
}

void MenuItemLabel::selected() {
    // Saved only on the way in: a repeated call would otherwise store 1.2 as the base and zoom to
    // 1.44.
    if (!isSelected()) m_unselectedScale = getScale();
    MenuItem::selected();
    setScale(m_unselectedScale * kSelectedZoom);
}

void MenuItemLabel::unselected() {
    if (isSelected()) setScale(m_unselectedScale);
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Disabling twice must not save the disabled colour as the label's own.
    if (enabled != isEnabled()) {
        if (!enabled) m_enabledColor = m_label->getColor();
        m_label->setColor(enabled ? m_enabledColor : m_disabledColor);
    }
    MenuItem::setEnabled(enabled);
}

} // namespace eng
