#include "engine/scene/Director.h"

#include <GLES2/gl2.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/GLView.h"

namespace eng {

namespace {
Director* g_director = nullptr;
}

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

void Director::destroyInstance() {
    delete g_director;
    g_director = nullptr;
}

Director::Director() : m_scheduler(new Scheduler()), m_eventDispatcher(new EventDispatcher()) {}

Director::~Director() {
    delete m_eventDispatcher;
    delete m_scheduler;
    if (m_view) {
        m_view->setDesignResolutionListener(nullptr);
        m_view->end();
        m_view->release();
    }
}

void Director::setOpenGLView(GLView* view) {
    if (view == m_view) return;
    if (view) view->retain();
    if (m_view) {
        m_view->setDesignResolutionListener(nullptr);
        m_view->release();
    }
    m_view = view;
    if (m_view) {
        m_view->makeCurrent();
        m_view->setDesignResolutionListener([this] { setProjection(m_projection); });
        setProjection(m_projection);
    }
}

void Director::setProjection(Projection projection) {
    m_projection = projection;
    if (!m_view) return;
    Size design = m_view->getDesignResolutionSize();
    m_view->setViewPortInPoints(0, 0, design.width, design.height);
    m_projectionMatrix = Mat4::orthographic(0, design.width, 0, design.height, -1024, 1024);
}

void Director::setClearColor(float red, float green, float blue, float alpha) {
    m_clearColor[0] = red;
    m_clearColor[1] = green;
    m_clearColor[2] = blue;
    m_clearColor[3] = alpha;
}

void Director::mainLoop(float dt) {
    if (m_animating) {
        m_deltaTime = dt;
        m_scheduler->update(dt);
        drawScene();
        ++m_totalFrames;
    }
    AutoreleasePool::getInstance()->clear();
}

void Director::drawScene() {
    if (!m_view || !m_view->isOpenGLReady()) return;
    glClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], m_clearColor[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_view->swapBuffers();
}

} // namespace eng
