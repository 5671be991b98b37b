/*
 * Runs the frame loop and owns the scene stack, the renderer and the services that scenes use. The
 * scene calls only edit the stack and note which scene comes next; mainLoop makes the switch at
 * the start of a frame, then steps the scheduler, draws and empties the autorelease pool. Touches
 * are converted to design coordinates on their way to TouchInput, while keys go straight to the
 * event dispatcher. Drawing needs a view from setOpenGLView, which also creates the renderer.
 * Teardown keeps a strict order, because objects being released still reach the services through
 * the director.
 */
#include "engine/scene/Director.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/GLView.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/DrawingOrder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchInput.h"

namespace eng {

namespace {

Director* g_director = nullptr;
// Actions step before every other update of the frame.
constexpr int kActionManagerPriority = std::numeric_limits<int>::min();

} // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

// Null before the first getInstance and after destroyInstance; asking here does not create a
// director.
Director* Director::existingInstance() { return g_director; }

void Director::destroyInstance() {
    // Still the instance while it is torn down: nodes released meanwhile
    // reach their scheduler and action manager through it.
    delete g_director;
    g_director = nullptr;
}

Director::Director()
    : m_scheduler(new Scheduler()), m_actionManager(new ActionManager()),
      m_eventDispatcher(new EventDispatcher()), m_touchInput(new TouchInput(m_eventDispatcher)) {
    // The lambda reads m_runningScene at each call, so the order follows scene changes without
    // being set again.
    m_eventDispatcher->setSceneGraphOrder(
        [this](const std::vector<Node*>& nodes) { return drawingOrderOf(m_runningScene, nodes); });
    m_scheduler->scheduleUpdate(m_actionManager, kActionManagerPriority, false,
                                [this](float dt) { m_actionManager->update(dt); });
}

Director::~Director() {
    // Scenes exit and clean up first, while the services they may call still exist.
    releaseScenes();
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleUpdate(m_actionManager);
    // Objects waiting for the end of the frame go now, while the scheduler
    // and the GL context they may reach still exist.
    AutoreleasePool::getInstance()->clear();
    // exchange nulls the member before the object's destructor runs, so code that comes back
    // through the director meanwhile finds null and not a half-destroyed object. The deletes below
    // do the same.
    delete std::exchange(m_actionManager, nullptr);
    delete std::exchange(m_touchInput, nullptr);
    delete std::exchange(m_eventDispatcher, nullptr);
    // GL objects go while the view's context is still current.
    delete std::exchange(m_renderer, nullptr);
    // Frames hold textures, so they go first.
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    GLProgramCache::destroyInstance();
    delete std::exchange(m_scheduler, nullptr);
    if (m_view) {
        // The listener captures this, and the view can outlive the director when someone else
        // holds a reference to it.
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
    if (!m_view) return;
    m_view->makeCurrent();
    // A changed design resolution makes the viewport and matrix stale, so both are computed again
    // with the current projection.
    m_view->setDesignResolutionListener([this] { setProjection(m_projection); });
    if (m_renderer) {
        // Every GL object was made in the previous view's context.
        onContextRecreated();
        return;
    }
    // The cache may still hold the state of a context an earlier director used.
    gl::invalidateStateCache();
    m_renderer = new Renderer();
    setProjection(m_projection);
}

void Director::setProjection(Projection projection) {
    m_projection = projection;
    // Without a view the choice is only stored; setOpenGLView applies it once there is one.
    if (!m_view) return;
    Size design = m_view->getDesignResolutionSize();
    m_view->setViewPortInPoints(0, 0, design.width, design.height);
    m_projectionMatrix = Mat4::orthographic(0, design.width, 0, design.height, -1024, 1024);
}

Size Director::getWinSize() const { return m_view ? m_view->getDesignResolutionSize() : Size{}; }

Size Director::getWinSizeInPixels() const { return m_view ? m_view->getFrameSize() : Size{}; }

Size Director::getVisibleSize() const { return getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return {}; }

void Director::setClearColor(float red, float green, float blue, float alpha) {
    m_clearColor[0] = red;
    m_clearColor[1] = green;
    m_clearColor[2] = blue;
    m_clearColor[3] = alpha;
}

void Director::setAfterDrawHook(AfterDrawHook hook, void* context) {
    m_afterDrawHook = hook;
    m_afterDrawContext = context;
}

void Director::onContextRecreated() {
    // Comes first so that state remembered from the old context cannot mislead the reloads below.
    // The viewport belongs to the context too, hence setProjection at the end.
    gl::invalidateStateCache();
    GLProgramCache::getInstance()->reloadAll();
    Texture2D::reloadAllTextures();
    if (m_renderer) m_renderer->recreateGLResources();
    setProjection(m_projection);
}

// --- input ---------------------------------------------------------------

void Director::handleTouchesBegin(size_t count, const int ids[], const float xs[],
                                  const float ys[]) {
    handleTouches(EventTouch::EventCode::BEGAN, count, ids, xs, ys);
}

void Director::handleTouchesMove(size_t count, const int ids[], const float xs[],
                                 const float ys[]) {
    handleTouches(EventTouch::EventCode::MOVED, count, ids, xs, ys);
}

void Director::handleTouchesEnd(size_t count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(EventTouch::EventCode::ENDED, count, ids, xs, ys);
}

void Director::handleTouchesCancel(size_t count, const int ids[], const float xs[],
                                   const float ys[]) {
    handleTouches(EventTouch::EventCode::CANCELLED, count, ids, xs, ys);
}

void Director::handleTouches(EventTouch::EventCode code, size_t count, const int ids[],
                             const float xs[], const float ys[]) {
    // The conversion to design coordinates needs the view, so touches arriving without one are
    // dropped.
    if (!m_view) return;
    std::vector<TouchInput::Point> points;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i)
        points.push_back({ids[i], m_view->convertScreenToDesign(xs[i], ys[i])});
    m_touchInput->handle(code, points);
}

void Director::handleKeyEvent(EventKeyboard::KeyCode keyCode, bool pressed) {
    // The event lives on this stack frame, so its address is valid only until dispatchEvent
    // returns.
    EventKeyboard event(keyCode, pressed);
    m_eventDispatcher->dispatchEvent(&event);
}

// --- the scene stack -----------------------------------------------------

void Director::runWithScene(Scene* scene) {
    // Tests the stack and not m_runningScene, so a second call is refused even before the first
    // scene has been entered.
    if (!m_sceneStack.empty()) {
        log("Director::runWithScene: a scene runs already; use replaceScene or pushScene");
        return;
    }
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!acceptsScene(scene, "pushScene")) return;
    // This reference belongs to the stack; setNextScene takes another for the running scene.
    scene->retain();
    m_sceneStack.push_back(scene);
    requestSceneChange(scene);
}

void Director::replaceScene(Scene* scene) {
    if (m_sceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    if (!acceptsScene(scene, "replaceScene")) return;
    scene->retain();
    // Only the top entry changes: with A and B stacked, replacing by C leaves A and C.
    Scene* replaced = std::exchange(m_sceneStack.back(), scene);
    dropFromStack(replaced);
    requestSceneChange(scene);
}

void Director::popScene() {
    if (m_sceneStack.empty()) {
        log("Director::popScene: no scene to pop");
        return;
    }
    Scene* popped = m_sceneStack.back();
    m_sceneStack.pop_back();
    dropFromStack(popped);
    // Popping the last scene requests null, which makes setNextScene stop the animation.
    requestSceneChange(m_sceneStack.empty() ? nullptr : m_sceneStack.back());
}

void Director::popToRootScene() {
    if (m_sceneStack.size() <= 1) return;
    // With A, B and C stacked and C running, B is cleaned up here, C only after its exit in
    // setNextScene, and A comes next.
    while (m_sceneStack.size() > 1) {
        Scene* popped = m_sceneStack.back();
        m_sceneStack.pop_back();
        dropFromStack(popped);
    }
    requestSceneChange(m_sceneStack.back());
}

bool Director::acceptsScene(const Scene* scene, const char* operation) const {
    if (!scene) {
        log("Director::%s: no scene given", operation);
        return false;
    }
    // A scene is on the stack at most once, so after a pop isOnStack tells whether it can still
    // come back.
    if (isOnStack(scene)) {
        log("Director::%s: the scene is on the scene stack already", operation);
        return false;
    }
    return true;
}

bool Director::isOnStack(const Scene* scene) const {
    return std::find(m_sceneStack.begin(), m_sceneStack.end(), scene) != m_sceneStack.end();
}

void Director::dropFromStack(Scene* scene) {
    // The running scene has not exited yet, so its cleanup is left to setNextScene; the reference
    // held for running keeps it alive until then.
    if (scene != m_runningScene) scene->cleanup();
    scene->release();
}

void Director::requestSceneChange(Scene* next) {
    // Not retained: the stack's reference keeps it alive. A later request overwrites an earlier
    // one, so of several changes within a frame only the last takes effect.
    m_nextScene = next;
    m_sceneChangePending = true;
}

void Director::setNextScene() {
    // Cleared before the callbacks run, so a scene change requested from onEnter or onExit stays
    // pending for a later frame.
    m_sceneChangePending = false;
    Scene* next = std::exchange(m_nextScene, nullptr);
    // Reached, for example, by a push and a pop within one frame: the running scene goes on
    // without exit or enter calls.
    if (next == m_runningScene) return;
    if (Scene* previous = std::exchange(m_runningScene, nullptr)) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        // A scene still on the stack below keeps its schedules and actions
        // (paused) for when it comes back.
        if (!isOnStack(previous)) previous->cleanup();
        previous->release();
    }
    if (!next) {
        stopAnimation();
        return;
    }
    next->retain();
    m_runningScene = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::releaseScenes() {
    m_nextScene = nullptr;
    m_sceneChangePending = false;
    Scene* running = std::exchange(m_runningScene, nullptr);
    if (running) {
        running->onExitTransitionDidStart();
        running->onExit();
        running->cleanup();
    }
    // The stack is moved to a local first, so callbacks fired by the cleanup see an empty stack
    // and cannot disturb the loop.
    std::vector<Scene*> stack = std::move(m_sceneStack);
    m_sceneStack.clear();
    for (Scene* scene : stack) {
        if (scene != running) scene->cleanup();
        scene->release();
    }
    // Released last, so the scene stays alive while the loop above compares against it.
    if (running) running->release();
}

// --- frames --------------------------------------------------------------

void Director::mainLoop(float dt) {
    if (m_animating && m_sceneChangePending) setNextScene();
    // Tested again because setNextScene stops the animation when no scene is left.
    if (m_animating) {
        m_deltaTime = dt;
        m_scheduler->update(dt);
        drawScene();
        ++m_totalFrames;
    }
    // Runs even while the animation is stopped, so autoreleased objects do not pile up.
    AutoreleasePool::getInstance()->clear();
}

void Director::drawScene() {
    if (!m_view || !m_view->isOpenGLReady()) return;
    glClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], m_clearColor[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (m_runningScene) {
        m_renderer->setProjection(m_projectionMatrix);
        // visit only queues commands, starting from an identity transform; render then executes
        // them.
        m_runningScene->visit(m_renderer, Mat4(), 0);
        m_renderer->render();
    }
    // Called before the swap, so whatever the hook draws appears in this same frame, on top of the
    // scene.
    if (m_afterDrawHook) m_afterDrawHook(m_afterDrawContext);
    m_view->swapBuffers();
}

} // namespace eng
