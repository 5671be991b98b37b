/*
 * Wraps a layer as a menu item. Initialisation installs the layer through setTargetLayer, which
 * can also swap it later.
 */
#include "Classes/guiEX/MenuItemLayer.h"

#include "engine/scene/Layer.h"

MenuItemLayer* MenuItemLayer::create(eng::Layer* layer) {
    auto* item = new MenuItemLayer();
    item->initWithLayer(layer);
    item->autorelease();
    return item;
}

bool MenuItemLayer::initWithLayer(eng::Layer* layer) {
    initWithCallback(nullptr);
    setTargetLayer(layer);
    return true;
}

void MenuItemLayer::setTargetLayer(eng::Layer* layer) {
    // Without this exit, setting the current layer again would reach removeChild below and take
    // away the very layer being set.
    if (layer == m_targetLayer) return;
    if (layer) {
        layer->setAnchorPoint({0, 0});
        addChild(layer);
        // A layer shown elsewhere already is refused (the log line says so).
        if (layer->getParent() != this) return;
    }
    // The old layer leaves only once the new one is attached, so after a refusal the item keeps
    // its old layer and size.
    if (m_targetLayer) removeChild(m_targetLayer, true);
    m_targetLayer = layer;
    if (layer) setContentSize(layer->getContentSize());
}

void MenuItemLayer::selected() {
    if (isEnabled()) eng::MenuItem::selected();
}

void MenuItemLayer::unselected() {
    if (isEnabled()) eng::MenuItem::unselected();
}

void MenuItemLayer::setEnabled(bool enabled) {
    if (enabled != isEnabled()) eng::MenuItem::setEnabled(enabled);
}
