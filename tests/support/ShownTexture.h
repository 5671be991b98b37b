#pragma once

// What a sprite shows: its texture and the rectangle of it. Labels share
// atlas pages, so a label drawn anew shows another rectangle (or texture),
// not always another texture: tests compare this to see a redraw.
// Header-only.

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

namespace mobrel::test {

struct ShownTexture {
    const eng::Texture2D* texture = nullptr;
    eng::Rect rect;

    bool operator==(const ShownTexture& other) const {
        return texture == other.texture && rect == other.rect;
    }
    bool operator!=(const ShownTexture& other) const { return !(*this == other); }
};

inline ShownTexture shownBy(const eng::Sprite* sprite) {
    return {sprite->getTexture(), sprite->getTextureRect()};
}

} // namespace mobrel::test
