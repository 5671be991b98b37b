#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace eng {

namespace {
std::atomic<bool> g_logEnabled{true};
}

void setLogEnabled(bool enabled) { g_logEnabled.store(enabled, std::memory_order_relaxed); }

bool isLogEnabled() { return g_logEnabled.load(std::memory_order_relaxed); }

void log(const char* format, ...) {
    if (!isLogEnabled()) return;
    char line[kMaxLogLength + 2];
    va_list args;
    va_start(args, format);
    int length = vsnprintf(line, kMaxLogLength + 1, format, args);
    va_end(args);
    if (length < 0) return;
    if (length > kMaxLogLength) length = kMaxLogLength;
    line[length] = '\n';
    // One fwrite per line keeps lines from different threads whole.
    fwrite(line, 1, static_cast<size_t>(length) + 1, stdout);
}

} // namespace eng
