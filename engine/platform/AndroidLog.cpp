/*
 * Formats a message into a fixed stack buffer, trims it and sends it to standard error as one
 * prefixed line. A negative length from formatText() drops the message.
 */
#include "engine/platform/AndroidLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/base/FormatText.h"

namespace eng {

namespace {

char priorityLetter(LogPriority priority) {
    static constexpr char kLetters[] = "VDIWEF";
    auto index = static_cast<unsigned>(priority);
    // The array size less its terminating zero is 6, so Warn (3) gives 'W' and a value of 6 or
    // more gives '?'.
    return index < sizeof kLetters - 1 ? kLetters[index] : '?';
}

} // namespace

void androidLog(LogPriority priority, const char* tag, const char* format, ...) {
    char text[kMaxAndroidLogLength + 1];
    va_list args;
    va_start(args, format);
    int length = formatText(text, sizeof text, format, args);
    va_end(args);
    if (length < 0) return;
    auto size = static_cast<size_t>(length);
    while (size > 0 && text[size - 1] == '\n')
        --size;

    std::string line(1, priorityLetter(priority));
    line += '/';
    line += tag ? tag : "";
    line += ": ";
    line.append(text, size);
    line += '\n';
    fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace eng
