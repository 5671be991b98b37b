#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventTouch.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TouchInput;

// Runs the frames: each mainLoop() ticks the scheduler (which steps the
// action manager), visits the running scene into the renderer, renders,
// presents and drains the autorelease pool. Keeps the scene stack. Main
// thread only.
class Director {
public:
    enum class Projection { _2D };

    static Director* getInstance();
    // Ends the director: the scenes and the view are released, scheduled
    // work, actions and listeners are dropped, the autorelease pool is
    // drained, the caches of textures, sprite frames and programs are
    // emptied. The next getInstance() makes a fresh director.
    static void destroyInstance();
    // The director if there is one, without making one: for objects that may
    // outlive it and must not reach into a destroyed one.
    static Director* existingInstance();

    GLView* getOpenGLView() const { return m_view; }
    // Retains the view, makes its context current and applies the projection.
    void setOpenGLView(GLView* view);

    void setProjection(Projection projection);
    Projection getProjection() const { return m_projection; }
    // Design units to clip space, as set by setProjection().
    const Mat4& getProjectionMatrix() const { return m_projectionMatrix; }

    // The design resolution (points) and the frame size (pixels); the visible
    // area is the whole design area under the exact-fit policy.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher; }
    Renderer* getRenderer() const { return m_renderer; }

    // The scene stack. The scene changes at the start of the next frame:
    // the old scene gets onExit (and cleanup, unless it stays on the stack),
    // the new one onEnter and onEnterTransitionDidFinish.
    void runWithScene(Scene* scene); // the first scene
    void replaceScene(Scene* scene); // replaces the top of the stack
    void pushScene(Scene* scene);    // the current scene stays below it
    // Back to the scene below; with none left, the director ends its frames:
    // the scene exits and is cleaned up, and the animation stops
    // (startAnimation and runWithScene start again).
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const { return m_runningScene; }
    size_t getSceneCount() const { return m_sceneStack.size(); }

    // One frame, dt seconds after the previous one. While the animation is
    // stopped nothing is ticked or drawn; the autorelease pool is still drained.
    void mainLoop(float dt);
    void startAnimation() { m_animating = true; }
    void stopAnimation() { m_animating = false; }
    bool isAnimating() const { return m_animating; }

    // dt of the last frame that ran, and the number of frames that ran.
    float getDeltaTime() const { return m_deltaTime; }
    unsigned int getTotalFrames() const { return m_totalFrames; }

    void setClearColor(float red, float green, float blue, float alpha);

    // Raw input from the platform, dispatched at once through the event
    // dispatcher. Touch locations are screen pixels with the origin at the
    // top left (as a device reports them); the view turns them into design
    // points with the origin at the bottom left. `count` touches, one per
    // index of the arrays. Without a view the input is dropped.
    void handleTouchesBegin(size_t count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(size_t count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(size_t count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(size_t count, const int ids[], const float xs[], const float ys[]);
    // A key went down (pressed) or up.
    void handleKeyEvent(EventKeyboard::KeyCode keyCode, bool pressed);

    // After the view made a new GL context: programs and textures are built
    // again from their sources and the GL state cache is forgotten.
    void onContextRecreated();

    // Called after every rendered frame, before the buffers are swapped, with
    // the frame's pixels readable (screenshots).
    using AfterDrawHook = void (*)(void* context);
    void setAfterDrawHook(AfterDrawHook hook, void* context);

private:
    Director();
    ~Director();
    void drawScene();
    void setNextScene();
    void releaseScenes();
    // False (with a log line naming `operation`) for no scene or one that is
    // on the stack already.
    bool acceptsScene(const Scene* scene, const char* operation) const;
    bool isOnStack(const Scene* scene) const;
    // Releases the stack's reference; a scene that is not the running one is
    // cleaned up at once (the running one at the next scene change).
    void dropFromStack(Scene* scene);
    void requestSceneChange(Scene* next);
    void handleTouches(EventTouch::EventCode code, size_t count, const int ids[], const float xs[],
                       const float ys[]);

    GLView* m_view = nullptr;
    Scheduler* m_scheduler;
    ActionManager* m_actionManager;
    EventDispatcher* m_eventDispatcher;
    TouchInput* m_touchInput;
    Renderer* m_renderer = nullptr;
    Projection m_projection = Projection::_2D;
    Mat4 m_projectionMatrix;
    float m_clearColor[4] = {0, 0, 0, 1};
    bool m_animating = true;
    float m_deltaTime = 0;
    unsigned int m_totalFrames = 0;

    std::vector<Scene*> m_sceneStack;
    Scene* m_runningScene = nullptr;
    // The scene to run from the next frame (null: none, the last was popped).
    Scene* m_nextScene = nullptr;
    bool m_sceneChangePending = false;
    AfterDrawHook m_afterDrawHook = nullptr;
    void* m_afterDrawContext = nullptr;
};

} // namespace eng
