#include "Classes/FileLog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Classes/CLogBaseFun.h"
#include "Classes/ErrorLogFile.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace {

// The native memory probes report 0 on Android; the line keeps its place so
// that records read the same on every platform.
std::string MemoryLine() {
    char line[64];
    snprintf(line, sizeof line, "memoryinfo: %.1fM/%.1fM", 0.0, 0.0);
    return line;
}

} // namespace

void FileLog(const char* message, const char* fileName) {
    if (!message || !*message) return;
    if (!fileName) fileName = kErrorLogName;
    // "%s \n %s \n  %s\n": message, memory line, time.
    std::string tail = " \n " + MemoryLine() + " \n  " + CLogBaseFun::LocalTimeText() + "\n";
    AppendToWritableFile(fileName, FitToErrorLogRecord(message, tail.size()) + tail);
    if (strcmp(fileName, kErrorLogName) == 0)
        eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            "write_lua_callstack");
}
