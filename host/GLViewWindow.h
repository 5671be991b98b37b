#pragma once

// The desktop window view of `mobrel-run --window`: a window of the frame
// size with an OpenGL ES 2.0 context made through EGL (GLFW), so the same GL
// code as on the headless view and on a device draws into it. The mouse
// plays one finger (the left button down, moved, up; cancelled when the
// window loses the focus during a drag) and Escape the back key, queued on the host's input like
// host.touch and host.key. Desktop only: the device's view is the activity's surface.

#include <EGL/egl.h>

#include "engine/core/EventTouch.h"
#include "engine/platform/GLView.h"

struct GLFWwindow;
class HostInput;

class GLViewWindow : public eng::GLView {
public:
    // A window titled `title` showing a frame of the given size in pixels,
    // its input queued on `input`; null when no window or no GLES 2 context
    // can be made, with the reason in `error`.
    static GLViewWindow* create(const std::string& title, int frameWidth, int frameHeight,
                                HostInput& input, std::string& error);
    ~GLViewWindow() override;

    bool isOpenGLReady() const override { return m_window != nullptr; }
    void makeCurrent() override;
    void swapBuffers() override;
    bool recreateContext() override;
    void end() override;

    // Takes what the window system reported since the last call (mouse,
    // keys, a request to close) and queues the input.
    void pollEvents();
    // True once the user closed the window.
    bool closeRequested() const;

private:
    GLViewWindow(const std::string& title, eng::Size frameSize, GLFWwindow* window,
                 HostInput& input);
    EGLContext currentContext() const;
    void keepFramesReadable();
    // A point of the window (window units, origin top left) in frame pixels.
    eng::Vec2 framePixels(double x, double y) const;
    void queueTouch(eng::EventTouch::EventCode code);

    static void onMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void onCursorMoved(GLFWwindow* window, double x, double y);
    static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void onFocus(GLFWwindow* window, int focused);

    GLFWwindow* m_window;
    HostInput& m_input;
    EGLDisplay m_display;
    EGLSurface m_surface;
    // The context made by recreateContext; the window's own one stays with
    // the window (the windowing library destroys it with the window).
    EGLContext m_replacementContext = EGL_NO_CONTEXT;
    bool m_mouseDown = false;
    // Where the last event put the pointer (window units). Events arrive in
    // batches, once a frame: asking the window system would give where the
    // pointer is now, after the whole batch.
    double m_cursorX = 0;
    double m_cursorY = 0;
};
