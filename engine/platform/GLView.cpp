/*
 * Keeps the mapping between a view's frame pixels and its design units. Setting the design
 * resolution derives one scale per axis, which the point conversions and the viewport call then
 * use. Until that happens the design size equals the frame size and both scales are 1.
 */
#include "engine/platform/GLView.h"

#include <GLES2/gl2.h>

namespace eng {

namespace {
Size g_defaultFrameSize{960, 640};
}

GLView* GLView::create(const std::string& viewName) {
    return create(viewName, static_cast<int>(g_defaultFrameSize.width),
                  static_cast<int>(g_defaultFrameSize.height));
}

void GLView::setDefaultFrameSize(int width, int height) {
    g_defaultFrameSize = {static_cast<float>(width), static_cast<float>(height)};
}

Size GLView::getDefaultFrameSize() { return g_defaultFrameSize; }

GLView::GLView(const std::string& viewName, Size frameSize)
    : m_viewName(viewName), m_frameSize(frameSize), m_designSize(frameSize) {}

// A 960 x 640 frame with a 480 x 320 design gives a scale of 2 on both axes. Sizes of zero or less
// are ignored, as the scales divide by them. The listener runs last, so it sees the new values.
void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    m_designSize = {width, height};
    m_policy = policy;
    m_scaleX = m_frameSize.width / width;
    m_scaleY = m_frameSize.height / height;
    if (m_designListener) m_designListener();
}

// The y axis is flipped in pixels before scaling: with a 640-pixel-high frame and scales of 2,
// screen point (100, 40) becomes design point (50, 300).
Vec2 GLView::convertScreenToDesign(float x, float y) const {
    return {x / m_scaleX, (m_frameSize.height - y) / m_scaleY};
}

Vec2 GLView::convertDesignToScreen(Vec2 point) const {
    return {point.x * m_scaleX, m_frameSize.height - point.y * m_scaleY};
}

void GLView::setDesignResolutionListener(std::function<void()> listener) {
    m_designListener = std::move(listener);
}

void GLView::setViewPortInPoints(float x, float y, float width, float height) {
    glViewport(static_cast<GLint>(x * m_scaleX), static_cast<GLint>(y * m_scaleY),
               static_cast<GLsizei>(width * m_scaleX), static_cast<GLsizei>(height * m_scaleY));
}

} // namespace eng
