#pragma once

// Scripts hand touches over as points in design units (as the layers' script
// touch handlers receive them); these give a layer's touch handlers a touch
// at that point, for the bound classes whose handlers scripts may call.

#include "engine/base/Geometry.h"
#include "engine/core/Touch.h"

template <typename L> bool touchBeganAt(L* layer, eng::Vec2 point) {
    return layer->onTouchBegan(eng::Touch::create(0, point), nullptr);
}
template <typename L> void touchMovedAt(L* layer, eng::Vec2 point) {
    layer->onTouchMoved(eng::Touch::create(0, point), nullptr);
}
template <typename L> void touchEndedAt(L* layer, eng::Vec2 point) {
    layer->onTouchEnded(eng::Touch::create(0, point), nullptr);
}
template <typename L> void touchCancelledAt(L* layer, eng::Vec2 point) {
    layer->onTouchCancelled(eng::Touch::create(0, point), nullptr);
}
