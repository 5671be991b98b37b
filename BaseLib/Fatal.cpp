/*
 * Formats messages straight to standard error through one shared va_list helper; the two entry
 * points differ in whether the process goes on.
 */
#include "BaseLib/Fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace VQBaseLib {

namespace {

void writeToStandardError(const char* format, va_list arguments) {
    std::vfprintf(stderr, format, arguments);
    // Flushed at once, because abort need not flush open streams.
    std::fflush(stderr);
}

} // namespace

void ReportError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeToStandardError(format, arguments);
    va_end(arguments);
}

void FatalError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeToStandardError(format, arguments);
    va_end(arguments);
    std::abort();
}

} // namespace VQBaseLib
