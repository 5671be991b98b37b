/*
 * Fills a rectangle with one colour by keeping a quad ready for the renderer. setContentSize()
 * writes the positions of the corners and updateColor() their colours, so draw() only has to
 * choose the blend function and queue the command. The command is a member because the renderer is
 * given its address.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace eng {

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(Color4B color) {
    auto* layer = new LayerColor();
    layer->initWithColor(color);
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* layer = new LayerColor();
    layer->initWithColor(color, width, height);
    layer->autorelease();
    return layer;
}

LayerColor::LayerColor() {
    setOpacityModifyRGB(true);
    // The base constructor set the size before this class's setContentSize() was in force, so the
    // quad gets its corners here.
    initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(Color4B color) {
    Size winSize = Director::getInstance()->getWinSize();
    return initWithColor(color, winSize.width, winSize.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize({width, getContentSize().height}); }

void LayerColor::changeHeight(float height) { setContentSize({getContentSize().width, height}); }

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize({width, height});
}

void LayerColor::setContentSize(Size size) {
    // The texture is one texel: any coordinates sample it.
    m_quad.tl.x = m_quad.bl.x = 0;
    // Corners are in the layer's own space: a size of 200 x 100 puts the top right at (200, 100)
    // and the bottom right at (200, 0).
    m_quad.tr.x = m_quad.br.x = size.width;
    m_quad.bl.y = m_quad.br.y = 0;
    m_quad.tl.y = m_quad.tr.y = size.height;
    Layer::setContentSize(size);
}

void LayerColor::updateColor() {
    Color4B color = getDrawColor();
    for (TexturedVertex* corner : {&m_quad.tl, &m_quad.bl, &m_quad.tr, &m_quad.br})
        corner->color = color;
}

BlendFunc LayerColor::blendForDrawing() const {
    // Tests the displayed opacity, not the layer's own: an opaque layer under a parent that
    // cascades 128 must still blend. A blend function other than the default is kept even at 255.
    if (m_blend == BlendFunc::ALPHA_PREMULTIPLIED && getDisplayedOpacity() == 255)
        return BlendFunc::DISABLE;
    return m_blend;
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    GLProgramState* state =
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::kPositionTextureColorNoMVP);
    if (!state) return;
    m_command.init(getGlobalZOrder(), renderer->getWhiteTexture(), state, blendForDrawing(),
                   &m_quad, 1, transform);
    renderer->addCommand(&m_command);
}

} // namespace eng
