#pragma once

// The headless GL view: an OpenGL ES 2.0 context on EGL's surfaceless
// platform (Mesa) drawing into a pbuffer of the frame size, so frames render
// and read back on machines with no display and no GPU. It has no window and
// no input; on-screen backends are other GLViews (the desktop host's window).

#include <EGL/egl.h>

#include "engine/platform/GLView.h"

namespace eng {

class GLViewEGL : public GLView {
public:
    // Null when EGL or the GLES 2 context is unavailable (the reason is logged).
    static GLViewEGL* create(const std::string& viewName, int frameWidth, int frameHeight);
    ~GLViewEGL() override;

    bool isOpenGLReady() const override { return m_context != EGL_NO_CONTEXT; }
    void makeCurrent() override;
    void swapBuffers() override;
    void end() override;
    bool recreateContext() override;

private:
    GLViewEGL(const std::string& viewName, Size frameSize);
    bool initContext(int frameWidth, int frameHeight);
    bool createContext();

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLSurface m_surface = EGL_NO_SURFACE;
    EGLContext m_context = EGL_NO_CONTEXT;
    EGLConfig m_config = nullptr;
};

} // namespace eng
