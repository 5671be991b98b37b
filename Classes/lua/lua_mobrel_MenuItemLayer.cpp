#include "Classes/guiEX/MenuItemLayer.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/scene/Layer.h"

namespace {

using M = MenuItemLayer;

void setOpacity(M* item, uint8_t opacity) { item->setOpacity(opacity); }
uint8_t getOpacity(M* item) { return item->getOpacity(); }
void setColor(M* item, eng::Color3B color) { item->setColor(color); }
eng::Color3B getColor(M* item) { return item->getColor(); }
void setOpacityModifyRGB(M* item, bool modify) { item->setOpacityModifyRGB(modify); }
bool isOpacityModifyRGB(M* item) { return item->isOpacityModifyRGB(); }

} // namespace

const eng::BindingClass& MenuItemLayerBinding() {
    static const eng::BindingClass binding =
        mobrelPrefixedClass<MenuItemLayer>("MenuItemLayer")
            .base("eng.MenuItem")
            .doc("A layer as a menu item: the layer is its child and gives it its size.")
            .constructor("an item without a layer; initWithLayer sets it")
            .function<&M::create>("create", "layer")
            .objectFunction<&getColor>("getColor", "the stored {r, g, b}")
            .objectFunction<&getOpacity>("getOpacity", "the stored opacity")
            .function<&M::getTargetLayer>("getTargetLayer", "")
            .function<&M::initWithLayer>("initWithLayer", "layer")
            .objectFunction<&isOpacityModifyRGB>("isOpacityModifyRGB", "false")
            .function<&M::selected>("selected", "while enabled")
            .objectFunction<&setColor>("setColor", "stored only")
            .function<&M::setEnabled>("setEnabled", "")
            .objectFunction<&setOpacity>("setOpacity", "stored only")
            .objectFunction<&setOpacityModifyRGB>("setOpacityModifyRGB", "no effect")
            .function<&M::setTargetLayer>("setTargetLayer", "layer: it replaces the previous one")
            .function<&M::unselected>("unselected", "while enabled")
            .build();
    return binding;
}
