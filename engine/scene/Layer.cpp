#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace eng {

Layer* Layer::create() {
    auto* layer = new Layer();
    layer->autorelease();
    return layer;
}

Layer::Layer() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

} // namespace eng
