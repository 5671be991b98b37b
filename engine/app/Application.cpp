/*
 * Keeps the process's one application in a pointer set by its constructor and cleared by its
 * destructor; getInstance() returns null outside that span.
 */
#include "engine/app/Application.h"

#include "engine/base/Assert.h"

namespace eng {

namespace {
Application* g_application = nullptr;
}

Application::Application() {
    ENG_ASSERT(!g_application, "one application per process");
    g_application = this;
}

Application::~Application() { g_application = nullptr; }

Application* Application::getInstance() { return g_application; }

} // namespace eng
