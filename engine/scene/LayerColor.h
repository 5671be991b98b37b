#pragma once

#include "engine/render/RenderCommand.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Layer.h"

namespace eng {

// A layer filled with one colour: a rectangle of its content size in its
// colour and opacity (both cascading from a coloured parent as for every
// ColorNode), drawn with the position-colour program in a custom command.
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
    // Runs in the render pass: the projection is read there, because a
    // render target changes it around its own commands.
    void drawRectangle(Renderer* renderer);
    BlendFunc blendForDrawing() const;

    // Corners in the order of a triangle strip: bottom left, bottom right,
    // top left, top right.
    Vec2 m_corners[4];
    Color4B m_cornerColors[4];
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
    Mat4 m_drawTransform;
    CustomCommand m_command;
};

} // namespace eng
