#pragma once

namespace VQBaseLib {

// Writes a printf-style message to standard error and returns; for failures that are
// reported but survivable.
void ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes a printf-style message to standard error, then aborts the process; a failing
// thread primitive is a programming error that nothing can recover from.
[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace VQBaseLib
