/*
 * Keeps up to three nodes as children and makes one visible at a time. Replacing a node or
 * changing state ends in updateImagesVisibility, which picks the node from the base class's
 * enabled and selected flags.
 */
#include "engine/ui/MenuItemSprite.h"

namespace eng {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    if (!normal) return nullptr;
    auto* item = new MenuItemSprite();
    item->initWithNodes(normal, selected, disabled, std::move(callback));
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled,
                                   Callback callback) {
    initWithCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Without this, setting the same node again would go on to remove it as the old one.
    if (image == slot) return;
    if (image) {
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    if (slot) removeChild(slot, true);
    // The slot is the member itself, so it must hold the new node before the visibility update
    // reads it.
    slot = image;
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (!image) return;
    replaceImage(m_normal, image);
    setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(m_selected, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(m_disabled, image); }

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = m_normal;
    // Disabled goes before selected: a disabled item without a disabled node shows the normal one,
    // even while selected.
    if (!isEnabled() && m_disabled)
        shown = m_disabled;
    else if (isEnabled() && isSelected() && m_selected)
        shown = m_selected;
    for (Node* image : {m_normal, m_selected, m_disabled})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    // The base sets the flag first, because the update reads it.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

} // namespace eng
