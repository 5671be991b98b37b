#include "engine/scene/LayerColor.h"

#include <GLES2/gl2.h>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/GLStateCache.h"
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
    m_corners[0] = {0, 0};
    m_corners[1] = {size.width, 0};
    m_corners[2] = {0, size.height};
    m_corners[3] = {size.width, size.height};
    Layer::setContentSize(size);
}

void LayerColor::updateColor() {
    Color4B color = getDrawColor();
    for (Color4B& corner : m_cornerColors)
        corner = color;
}

BlendFunc LayerColor::blendForDrawing() const {
    if (m_blend == BlendFunc::ALPHA_PREMULTIPLIED && getDisplayedOpacity() == 255)
        return BlendFunc::DISABLE;
    return m_blend;
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    m_drawTransform = transform;
    m_command.init(getGlobalZOrder(), [this, renderer] { drawRectangle(renderer); });
    renderer->addCommand(&m_command);
}

void LayerColor::drawRectangle(Renderer* renderer) {
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::kPositionColor);
    if (!state) return;
    state->apply(renderer->getProjection(), m_drawTransform);
    BlendFunc blend = blendForDrawing();
    gl::blendFunc(blend.src, blend.dst);
    // Client-side arrays: no buffer may be bound while they are read.
    gl::bindArrayBuffer(0);
    gl::enableVertexAttribs(gl::kAttribFlagPosition | gl::kAttribFlagColor);
    glVertexAttribPointer(kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, m_corners);
    glVertexAttribPointer(kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, m_cornerColors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace eng
