#pragma once

// Sprites of plain colours made from textures built in memory, for pixel
// tests that need exact colours (and exact alpha) where they draw.
// Header-only; needs a current GL context (tests/support/GLFrame.h).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

namespace mobrel::test {

// A width x height RGBA8888 texture whose texel (x, y) (y = 0 the top row, as
// stored) is colorAt(x, y); colours are taken as premultiplied already.
inline eng::Texture2D* makeTexture(int width, int height,
                                   const std::function<eng::Color4B(int, int)>& colorAt) {
    std::vector<uint8_t> texels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            eng::Color4B c = colorAt(x, y);
            texels.insert(texels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    auto* texture = new eng::Texture2D();
    texture->initWithData(texels.data(), texels.size(), eng::Texture2D::PixelFormat::RGBA8888,
                          width, height, {static_cast<float>(width), static_cast<float>(height)});
    texture->setPremultipliedAlpha(true);
    texture->setAliasTexParameters();
    texture->autorelease();
    return texture;
}

// A sprite of the texture with its bottom-left corner at (x, y) of its parent.
inline eng::Sprite* spriteAt(eng::Texture2D* texture, float x, float y) {
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(x, y);
    return sprite;
}

// A width x height sprite of one colour at (x, y).
inline eng::Sprite* colorSprite(eng::Color4B color, float x, float y, int width, int height) {
    return spriteAt(makeTexture(width, height, [color](int, int) { return color; }), x, y);
}

} // namespace mobrel::test
