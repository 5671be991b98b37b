/*
 * Ends the process on a failed assertion, after logging it and giving one installable handler the
 * chance to leave by raising an error instead.
 */
#include "engine/base/Assert.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"

namespace eng {

namespace {
ScriptAssertHandler g_scriptAssertHandler = nullptr;
}

void setScriptAssertHandler(ScriptAssertHandler handler) { g_scriptAssertHandler = handler; }

void assertFailed(const char* file, int line, const char* message) {
    log("Assert failed: %s (%s:%d)", message, file, line);
    if (g_scriptAssertHandler) g_scriptAssertHandler(message);
    // abort() need not flush stdio buffers, so without this the line logged above could be lost.
    fflush(stdout);
    abort();
}

} // namespace eng
