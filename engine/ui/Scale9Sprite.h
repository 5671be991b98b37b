#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "engine/render/RenderCommand.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ColorNode.h"

namespace eng {

class GLProgramState;
class SpriteFrame;
class Texture2D;

// A texture region drawn in nine parts so that it stretches without
// stretching its border: the four corners keep their size, the edges stretch
// along their own axis, the centre along both. Panels, buttons and bars are
// drawn with it. A linearly filtered texture blends the texels on either side
// of an inset where two parts meet, as any filtered quad does.
//
// The cap insets are the centre part as a rectangle inside the original
// (untrimmed) region, in points from the region's top-left corner, y down as
// in the image; a zero rectangle means the middle third on each axis. Insets
// reaching outside the region are cut to it.
//
// The content size is the preferred size (the region's original size at
// first). On an axis where the preferred size is smaller than the two
// corners together, the corners shrink in proportion and the middle part
// vanishes, so the picture never overlaps itself. A centre of no width (or
// height) has nothing to stretch: its band stays empty.
//
// A trimmed frame of a sheet keeps its transparent border: only the parts
// of the nine that the trimmed rectangle covers are drawn. Rotated frames
// are drawn upright. All parts go to the renderer as one command of up to
// nine quads, batched with the quads around it that share the texture.
class Scale9Sprite : public ColorNode {
public:
    // Null (with one log line) when the file cannot be loaded.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
    // rect: the region of the file shown, in points.
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    // Null (with one log line) for a null frame or one without a texture.
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    // Null (with one log line) when the sprite-frame cache has no such frame.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name,
                                                   const Rect& capInsets = Rect());
    ~Scale9Sprite() override;

    // The insets as given (a zero rectangle stays zero).
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return m_capInsets; }

    // Sets the content size; the nine parts are laid out to fill it.
    void setPreferredSize(Size size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    void setContentSize(Size size) override;

    // The region's untrimmed size: what the corners and insets refer to.
    Size getOriginalSize() const { return m_originalSize; }
    // How many of the nine parts are drawn (fewer for a trimmed frame, a
    // vanished middle or an empty inset).
    size_t getQuadCount() const { return m_quadCount; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    void updateColor() override;

private:
    Scale9Sprite();
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    // Rebuilds the quads from the frame, the insets and the content size.
    void layoutQuads();
    // The insets made whole: thirds for a zero rectangle, cut to the region.
    Rect effectiveCapInsets() const;
    // The trimmed rectangle's bottom-left corner in the original region.
    Vec2 trimmedOrigin() const;
    // Texture coordinates of a point of the original region (x right, y up
    // from its bottom-left corner).
    void setTexCoords(TexturedVertex& vertex, float x, float y) const;
    void updateBlendFunc();

    // The frame's texture (retained) and geometry, as SpriteFrame has them.
    Texture2D* m_texture = nullptr;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
    Rect m_capInsets;
    GLProgramState* m_programState = nullptr;
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
    std::array<TexturedQuad, 9> m_quads;
    size_t m_quadCount = 0;
    QuadCommand m_command;
};

} // namespace eng
