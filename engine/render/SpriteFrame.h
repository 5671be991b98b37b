#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Texture2D;

// A rectangle of a texture as a sprite shows it. A sheet may store the frame
// rotated (90 degrees clockwise in the texture) and trimmed: the rectangle
// holds only the frame's opaque part, `offset` moves it from the centre of the
// original (untrimmed) size. Rectangles in points, as in the sheet.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          Vec2 offset, Size originalSize);
    ~SpriteFrame() override;

    // The texture (retained); for a frame made from a file name, loaded from
    // the texture cache on first use (null when it cannot be loaded).
    Texture2D* getTexture();
    void setTexture(Texture2D* texture);
    const std::string& getTextureFile() const { return m_textureFile; }
    // True when the frame shows `texture`, without loading a texture from
    // the frame's file for the question.
    bool usesTexture(const Texture2D* texture) const;

    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    Vec2 getOffset() const { return m_offset; }
    Size getOriginalSize() const { return m_originalSize; }
    // An autoreleased copy.
    SpriteFrame* clone() const;

private:
    SpriteFrame() = default;

    Texture2D* m_texture = nullptr;
    std::string m_textureFile;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

} // namespace eng
