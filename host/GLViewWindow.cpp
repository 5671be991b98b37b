#include "host/GLViewWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_EGL
#include <GLFW/glfw3native.h>

#include "engine/base/Log.h"
#include "host/HostInput.h"

namespace {

using TouchCode = eng::EventTouch::EventCode;

// The mouse is one finger; a device numbers its first finger 0.
const int kMouseTouchId = 0;

std::string LastGlfwError() {
    const char* description = nullptr;
    glfwGetError(&description);
    return description ? description : "no reason given";
}

void LogGlfwError(int code, const char* description) {
    eng::log("GLViewWindow: window system error 0x%x: %s", code, description);
}

GLViewWindow* ViewOf(GLFWwindow* window) {
    return static_cast<GLViewWindow*>(glfwGetWindowUserPointer(window));
}

// The frame's own size; the design resolution is stretched over it as on the
// headless view, so the window is not resizable.
GLFWwindow* OpenWindow(const std::string& title, int width, int height) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RED_BITS, 8);
    glfwWindowHint(GLFW_GREEN_BITS, 8);
    glfwWindowHint(GLFW_BLUE_BITS, 8);
    glfwWindowHint(GLFW_ALPHA_BITS, 8);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    return glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
}

EGLConfig SurfaceConfig(EGLDisplay display, EGLSurface surface) {
    EGLint id = 0;
    eglQuerySurface(display, surface, EGL_CONFIG_ID, &id);
    const EGLint attributes[] = {EGL_CONFIG_ID, id, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count == 0) return nullptr;
    return config;
}

} // namespace

GLViewWindow* GLViewWindow::create(const std::string& title, int frameWidth, int frameHeight,
                                   HostInput& input, std::string& error) {
    if (!glfwInit()) {
        error = "cannot reach the window system: " + LastGlfwError();
        return nullptr;
    }
    GLFWwindow* window = OpenWindow(title, frameWidth, frameHeight);
    if (!window) {
        error = "cannot open a window with an OpenGL ES 2 context through EGL: " + LastGlfwError();
        glfwTerminate();
        return nullptr;
    }
    // From now on errors are logged as they come; the ones before are in
    // the one line that tells why there is no window.
    glfwSetErrorCallback(LogGlfwError);
    // A display that scales windows gives the frame more pixels than the
    // window has units: the frame is what GL draws into.
    int width = frameWidth;
    int height = frameHeight;
    glfwGetFramebufferSize(window, &width, &height);
    return new GLViewWindow(title, {static_cast<float>(width), static_cast<float>(height)}, window,
                            input);
}

GLViewWindow::GLViewWindow(const std::string& title, eng::Size frameSize, GLFWwindow* window,
                           HostInput& input)
    : GLView(title, frameSize), m_window(window), m_input(input), m_display(glfwGetEGLDisplay()),
      m_surface(glfwGetEGLSurface(window)) {
    glfwSetWindowUserPointer(window, this);
    glfwSetMouseButtonCallback(window, onMouseButton);
    glfwSetCursorPosCallback(window, onCursorMoved);
    glfwSetKeyCallback(window, onKey);
    glfwSetWindowFocusCallback(window, onFocus);
    glfwGetCursorPos(window, &m_cursorX, &m_cursorY);
    makeCurrent();
    // The frame clock paces the frames; waiting for the display as well
    // would halve the rate.
    eglSwapInterval(m_display, 0);
    keepFramesReadable();
}

GLViewWindow::~GLViewWindow() { end(); }

// Screenshots read the frame after it was shown; a window's back buffer
// is undefined after a swap unless the surface keeps it.
void GLViewWindow::keepFramesReadable() {
    if (!eglSurfaceAttrib(m_display, m_surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED))
        eng::log("GLViewWindow: the window does not keep its frames after they are shown; "
                 "screenshots of it may be empty");
}

EGLContext GLViewWindow::currentContext() const {
    if (m_replacementContext != EGL_NO_CONTEXT) return m_replacementContext;
    return glfwGetEGLContext(m_window);
}

void GLViewWindow::makeCurrent() {
    if (isOpenGLReady()) eglMakeCurrent(m_display, m_surface, m_surface, currentContext());
}

void GLViewWindow::swapBuffers() {
    if (isOpenGLReady()) eglSwapBuffers(m_display, m_surface);
}

bool GLViewWindow::recreateContext() {
    if (!isOpenGLReady()) return false;
    EGLConfig config = SurfaceConfig(m_display, m_surface);
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLContext context =
        config ? eglCreateContext(m_display, config, EGL_NO_CONTEXT, attributes) : EGL_NO_CONTEXT;
    if (context == EGL_NO_CONTEXT) {
        eng::log("GLViewWindow: cannot create a new context (error 0x%x)", eglGetError());
        return false;
    }
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_replacementContext != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_replacementContext);
    m_replacementContext = context;
    makeCurrent();
    return true;
}

void GLViewWindow::end() {
    if (!m_window) return;
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_replacementContext != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_replacementContext);
    m_replacementContext = EGL_NO_CONTEXT;
    glfwDestroyWindow(m_window);
    m_window = nullptr;
    // The connection to the window system stays for the process, as the
    // headless view keeps its display: ending it would unload the GL driver
    // while the leak checker of a sanitized run still has to read the
    // driver's allocations.
}

void GLViewWindow::pollEvents() {
    if (m_window) glfwPollEvents();
}

bool GLViewWindow::closeRequested() const { return m_window && glfwWindowShouldClose(m_window); }

eng::Vec2 GLViewWindow::framePixels(double x, double y) const {
    int windowWidth = 0;
    int windowHeight = 0;
    glfwGetWindowSize(m_window, &windowWidth, &windowHeight);
    eng::Size frame = getFrameSize();
    float scaleX = windowWidth > 0 ? frame.width / windowWidth : 1;
    float scaleY = windowHeight > 0 ? frame.height / windowHeight : 1;
    return {static_cast<float>(x) * scaleX, static_cast<float>(y) * scaleY};
}

// The host's input takes design points, as scripts give them; it turns them
// back into the screen pixels the director takes from a device.
void GLViewWindow::queueTouch(TouchCode code) {
    eng::Vec2 pixels = framePixels(m_cursorX, m_cursorY);
    m_input.queue(
        HostInput::Item::touch(code, kMouseTouchId, convertScreenToDesign(pixels.x, pixels.y)));
}

void GLViewWindow::onMouseButton(GLFWwindow* window, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    GLViewWindow* view = ViewOf(window);
    bool down = action == GLFW_PRESS;
    if (down == view->m_mouseDown) return;
    view->m_mouseDown = down;
    view->queueTouch(down ? TouchCode::BEGAN : TouchCode::ENDED);
}

void GLViewWindow::onCursorMoved(GLFWwindow* window, double x, double y) {
    GLViewWindow* view = ViewOf(window);
    view->m_cursorX = x;
    view->m_cursorY = y;
    if (view->m_mouseDown) view->queueTouch(TouchCode::MOVED);
}

// The release of a drag that goes on in another window never comes here:
// the system took the finger away, as a call does on a device.
void GLViewWindow::onFocus(GLFWwindow* window, int focused) {
    GLViewWindow* view = ViewOf(window);
    if (focused || !view->m_mouseDown) return;
    view->m_mouseDown = false;
    view->queueTouch(TouchCode::CANCELLED);
}

void GLViewWindow::onKey(GLFWwindow* window, int key, int, int action, int) {
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS)
        ViewOf(window)->m_input.queue(HostInput::Item::key(eng::EventKeyboard::KeyCode::KEY_BACK));
}
