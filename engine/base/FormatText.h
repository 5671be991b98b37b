#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace eng {

// printf into a fixed buffer: the one formatting step of every log of the
// library (the engine log, the Android log, the file logger and the network
// library's log). Inline, because the network library links nothing of the
// engine.
//
// Formats into buffer (size bytes, the terminating zero included; size > 0),
// cutting what does not fit. Returns the length kept, at most size - 1, or -1
// when the format cannot be applied (an encoding error); buffer then holds "".
__attribute__((format(printf, 3, 0))) inline int formatText(char* buffer, size_t size,
                                                            const char* format, va_list arguments) {
    int length = vsnprintf(buffer, size, format, arguments);
    if (length < 0) {
        buffer[0] = '\0';
        return -1;
    }
    return static_cast<size_t>(length) < size ? length : static_cast<int>(size - 1);
}

} // namespace eng
