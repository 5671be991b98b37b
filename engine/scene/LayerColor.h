#pragma once

#include "engine/render/RenderCommand.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Layer.h"

namespace eng {

// A layer filled with one colour: a rectangle of its content size in its
// colour and opacity (both cascading from a coloured parent as for every
// ColorNode), drawn as a quad over the renderer's white texel, so that it
// batches with other quads like a sprite does.
//
// Colours are drawn premultiplied (opacity modifies RGB) with the blend
// function ONE, ONE_MINUS_SRC_ALPHA, like the engine's textures, so that the
// frame's alpha stays right under a translucent layer; an opaque layer with
// that default is drawn with blending off (the same pixels, less fill work).
class LayerColor : public Layer {
public:
    // Transparent black, the size of the design area.
    static LayerColor* create();
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);

    // The colour and opacity of `color`, the size of the design area (or the
    // size given).
    bool initWithColor(Color4B color);
    bool initWithColor(Color4B color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    BlendFunc getBlendFunc() const { return m_blend; }

    void setContentSize(Size size) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    LayerColor();
    void updateColor() override;

private:
    BlendFunc blendForDrawing() const;

    TexturedQuad m_quad;
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
    QuadCommand m_command;
};

} // namespace eng
