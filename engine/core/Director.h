#pragma once

#include "engine/base/Geometry.h"

namespace eng {

class EventDispatcher;
class GLView;
class Scheduler;

// Runs the frames: each mainLoop() ticks the scheduler, draws into the GL
// view and drains the autorelease pool. Main thread only.
class Director {
public:
    enum class Projection { _2D };

    static Director* getInstance();
    // Ends the director: the view is released, scheduled work and listeners
    // are dropped. The next getInstance() makes a fresh director.
    static void destroyInstance();

    GLView* getOpenGLView() const { return m_view; }
    // Retains the view, makes its context current and applies the projection.
    void setOpenGLView(GLView* view);

    void setProjection(Projection projection);
    Projection getProjection() const { return m_projection; }
    // Design units to clip space, as set by setProjection().
    const Mat4& getProjectionMatrix() const { return m_projectionMatrix; }

    Scheduler* getScheduler() const { return m_scheduler; }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher; }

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

private:
    Director();
    ~Director();
    void drawScene();

    GLView* m_view = nullptr;
    Scheduler* m_scheduler;
    EventDispatcher* m_eventDispatcher;
    Projection m_projection = Projection::_2D;
    Mat4 m_projectionMatrix;
    float m_clearColor[4] = {0, 0, 0, 1};
    bool m_animating = true;
    float m_deltaTime = 0;
    unsigned int m_totalFrames = 0;
};

} // namespace eng
