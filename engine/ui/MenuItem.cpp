#include "engine/ui/MenuItem.h"

namespace eng {

MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    item->initWithCallback(std::move(callback));
    item->autorelease();
    return item;
}

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

bool MenuItem::initWithCallback(Callback callback) {
    m_callback = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!m_enabled) return;
    // A callback may remove the item from its menu (its last reference) or
    // replace the callbacks while it runs: both run from copies.
    retain();
    Callback callback = m_callback;
    Callback scriptTapHandler = m_scriptTapHandler;
    if (callback) callback(this);
    if (scriptTapHandler) scriptTapHandler(this);
    release();
}

void MenuItem::selected() { m_selected = true; }

void MenuItem::unselected() { m_selected = false; }

void MenuItem::setEnabled(bool enabled) { m_enabled = enabled; }

Rect MenuItem::rect() const { return getBoundingBox(); }

} // namespace eng
