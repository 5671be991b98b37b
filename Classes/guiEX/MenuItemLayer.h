#pragma once

#include "engine/base/Color.h"
#include "engine/ui/MenuItem.h"

namespace eng {
class Layer;
}

// Any layer as an item of a menu: the layer is the item's child and gives it
// its size. Colour and opacity are only stored (the layer keeps its own).
class MenuItemLayer : public eng::MenuItem {
public:
    // Scripts make one with new and initialise it themselves.
    MenuItemLayer() = default;
    static MenuItemLayer* create(eng::Layer* layer);

    bool initWithLayer(eng::Layer* layer);
    // The new layer joins at anchor (0, 0), the previous one leaves (with
    // cleanup); a null layer leaves the size as it is.
    virtual void setTargetLayer(eng::Layer* layer);
    virtual eng::Layer* getTargetLayer() const { return m_targetLayer; }

    // Only while enabled.
    void selected() override;
    void unselected() override;
    // Only a change reaches the menu item.
    void setEnabled(bool enabled) override;

    void setOpacity(uint8_t opacity) override { m_storedOpacity = opacity; }
    virtual uint8_t getOpacity() const { return m_storedOpacity; }
    void setColor(eng::Color3B color) override { m_storedColor = color; }
    virtual eng::Color3B getColor() const { return m_storedColor; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

private:
    uint8_t m_storedOpacity = 0;
    // Not retained: the layer is a child of the item.
    eng::Layer* m_targetLayer = nullptr;
    eng::Color3B m_storedColor = eng::Color3B::WHITE;
};
