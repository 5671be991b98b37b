#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace eng {

void log(const char* format, ...) {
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
