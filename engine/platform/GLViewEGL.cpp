/*
 * Renders into an off-screen EGL pbuffer through a GLES 2 context. Creation goes in a fixed order:
 * the shared display, a config, the surface, the context, and then making that context current.
 * The context handle doubles as the ready flag, so making current and swapping do nothing without
 * one. Replacing the context keeps display, config and surface, while end() gives up the view's
 * surface and context and forgets the display.
 */
#include "engine/platform/GLViewEGL.h"

#include <EGL/eglext.h>

#include "engine/base/Log.h"

namespace eng {

GLView* GLView::create(const std::string& viewName, int frameWidth, int frameHeight) {
    return GLViewEGL::create(viewName, frameWidth, frameHeight);
}

GLViewEGL* GLViewEGL::create(const std::string& viewName, int frameWidth, int frameHeight) {
    auto* view =
        new GLViewEGL(viewName, {static_cast<float>(frameWidth), static_cast<float>(frameHeight)});
    // A view that fails part way is released rather than returned; end(), run by the destructor,
    // copes with whichever handles were made.
    if (!view->initContext(frameWidth, frameHeight)) {
        view->release();
        return nullptr;
    }
    return view;
}

GLViewEGL::GLViewEGL(const std::string& viewName, Size frameSize) : GLView(viewName, frameSize) {}

// After an explicit end() this second call returns at once, because the display handle is already
// cleared.
GLViewEGL::~GLViewEGL() { end(); }

namespace {

EGLDisplay initializeSurfacelessDisplay() {
    // The function belongs to an EGL extension, so it is looked up at run time; a null pointer
    // means it is not available.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return EGL_NO_DISPLAY;
    return display;
}

// EGL hands every caller the same surfaceless display, so one view ending
// must not terminate it under another; it stays initialised for the process.
EGLDisplay surfacelessDisplay() {
    // A static local is initialised once, even with several threads arriving together. A failed
    // result is kept as well, so later views fail without another attempt.
    static EGLDisplay display = initializeSurfacelessDisplay();
    return display;
}

} // namespace

bool GLViewEGL::initContext(int frameWidth, int frameHeight) {
    m_display = surfacelessDisplay();
    if (m_display == EGL_NO_DISPLAY) {
        log("GLViewEGL: no EGL surfaceless display (error 0x%x)", eglGetError());
        return false;
    }
    // Name and value pairs ended by EGL_NONE. The sizes are minimums, so the chosen config may
    // have more bits per channel.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_STENCIL_SIZE,
                                       8,
                                       EGL_NONE};
    EGLint configCount = 0;
    if (!eglChooseConfig(m_display, configAttributes, &m_config, 1, &configCount) ||
        configCount == 0) {
        log("GLViewEGL: no RGBA8 + stencil8 GLES 2 pbuffer config");
        return false;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, frameWidth, EGL_HEIGHT, frameHeight, EGL_NONE};
    m_surface = eglCreatePbufferSurface(m_display, m_config, surfaceAttributes);
    // The context is attempted only once the surface exists.
    if (m_surface == EGL_NO_SURFACE || !createContext()) {
        log("GLViewEGL: cannot create the %dx%d surface or the context (error 0x%x)", frameWidth,
            frameHeight, eglGetError());
        return false;
    }
    makeCurrent();
    return true;
}

bool GLViewEGL::createContext() {
    // The bound API is per-thread state in EGL and decides which kind of context eglCreateContext
    // makes, so it is set before each creation.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    m_context = eglCreateContext(m_display, m_config, EGL_NO_CONTEXT, contextAttributes);
    return m_context != EGL_NO_CONTEXT;
}

// The old context is unbound first, because EGL puts off destroying a context while it is current.
// If the new one cannot be made, the handle stays EGL_NO_CONTEXT: drawing calls do nothing, and a
// later call can try again since the surface is kept.
bool GLViewEGL::recreateContext() {
    if (m_display == EGL_NO_DISPLAY || m_surface == EGL_NO_SURFACE) return false;
    if (m_context != EGL_NO_CONTEXT) {
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
        m_context = EGL_NO_CONTEXT;
    }
    if (!createContext()) {
        log("GLViewEGL: cannot create a new context (error 0x%x)", eglGetError());
        return false;
    }
    makeCurrent();
    return true;
}

void GLViewEGL::makeCurrent() {
    if (isOpenGLReady()) eglMakeCurrent(m_display, m_surface, m_surface, m_context);
}

void GLViewEGL::swapBuffers() {
    if (isOpenGLReady()) eglSwapBuffers(m_display, m_surface);
}

void GLViewEGL::end() {
    if (m_display == EGL_NO_DISPLAY) return;
    // Unbinds only when this view's context is the current one on the calling thread, so another
    // view's context stays bound.
    if (m_context != EGL_NO_CONTEXT && eglGetCurrentContext() == m_context)
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
    if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
    // Clearing the handles makes isOpenGLReady() false, and makes a repeated end() or a later
    // recreateContext() return early.
    m_context = EGL_NO_CONTEXT;
    m_surface = EGL_NO_SURFACE;
    m_display = EGL_NO_DISPLAY;
}

} // namespace eng
