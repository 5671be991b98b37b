#pragma once

// The Android log of a desktop host: each message becomes one line on
// standard error in logcat's brief form, "D/tag: text". There is no log
// buffer, no filtering by priority or tag, and no timestamps.

namespace eng {

enum class LogPriority { Verbose, Debug, Info, Warn, Error, Fatal };

// Longer messages are cut there, as the device's logger cuts them.
constexpr int kMaxAndroidLogLength = 4000;

// Writes "P/tag: text" and a newline, P being V, D, I, W, E or F. Trailing
// newlines of the text are dropped; a null tag is written as empty. Safe to
// call from any thread: one write per line keeps lines whole.
void androidLog(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

} // namespace eng
