/*
 * Drives the engine's director singleton over a small view, so a test can show a scene, advance it
 * and read back what was drawn. The constructor replaces any director that exists and the
 * destructor destroys the current one, so frames must not overlap. Pixel reads take the
 * framebuffer as it stands, so they belong after step().
 */
#include "tests/support/GLFrame.h"

#include <GLES2/gl2.h>

#include <cstdlib>

#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace mobrel::test {

GLFrame::GLFrame(int width, int height) : m_width(width), m_height(height) {
    eng::Director::destroyInstance();
    eng::GLView* view = eng::GLView::create("test", width, height);
    if (!view) return;
    view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                  eng::ResolutionPolicy::ExactFit);
    eng::Director::getInstance()->setOpenGLView(view);
    // Drops the reference that create() gave, so it has to come after the director got the view.
    view->release();
    m_ready = true;
}

GLFrame::~GLFrame() { eng::Director::destroyInstance(); }

void GLFrame::show(eng::Scene* scene) {
    eng::Director* director = eng::Director::getInstance();
    if (director->getRunningScene() || director->getSceneCount() > 0)
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

void GLFrame::step(float dt) { eng::Director::getInstance()->mainLoop(dt); }

eng::Color4B readPixel(int x, int y) {
    uint8_t rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

eng::Color4B GLFrame::pixel(int x, int y) const { return readPixel(x, y); }

std::vector<uint8_t> GLFrame::pixels() const {
    std::vector<uint8_t> data(static_cast<size_t>(m_width) * m_height * 4);
    // Four-byte pixels fit GL's default pack alignment of 4 at any width, so rows carry no
    // padding: 3 pixels take 12 bytes.
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
    return data;
}

std::string describe(eng::Color4B color) {
    return std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) +
           "," + std::to_string(color.a);
}

bool near(eng::Color4B actual, eng::Color4B expected, int tolerance) {
    // With the default tolerance of 2, 253 against 255 gives -2 and passes, while 252 gives -3 and
    // fails.
    return std::abs(actual.r - expected.r) <= tolerance &&
           std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance &&
           std::abs(actual.a - expected.a) <= tolerance;
}

} // namespace mobrel::test
