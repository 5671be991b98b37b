/*
 * Lets scripts use a whole layer as a menu item. The layer becomes the item's child and decides
 * its size, whether it is given to create, initWithLayer or setTargetLayer.
 */
#include "Classes/guiEX/MenuItemLayer.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/scene/Layer.h"

const eng::BindingClass& MenuItemLayerBinding() {
    using M = MenuItemLayer;
    // Colour and opacity are stored for reading back and do not change how the layer looks.
    // selected and unselected take effect while the item is enabled, so a disabled one ignores
    // them.
    static const eng::BindingClass binding =
        mobrelPrefixedClass<MenuItemLayer>("MenuItemLayer")
            .base("eng.MenuItem")
            .doc("A layer as a menu item: the layer is its child and gives it its size.")
            .constructor("an item without a layer; initWithLayer sets it")
            .function<&M::create>("create", "layer")
            .function<&M::getColor>("getColor", "the stored {r, g, b}")
            .function<&M::getOpacity>("getOpacity", "the stored opacity")
            .function<&M::getTargetLayer>("getTargetLayer", "")
            .function<&M::initWithLayer>("initWithLayer", "layer")
            .function<&M::isOpacityModifyRGB>("isOpacityModifyRGB", "false")
            .function<&M::selected>("selected", "while enabled")
            .function<&M::setColor>("setColor", "stored only")
            .function<&M::setEnabled>("setEnabled", "")
            .function<&M::setOpacity>("setOpacity", "stored only")
            .function<&M::setOpacityModifyRGB>("setOpacityModifyRGB", "no effect")
            .function<&M::setTargetLayer>("setTargetLayer", "layer: it replaces the previous one")
            .function<&M::unselected>("unselected", "while enabled")
            .build();
    return binding;
}
