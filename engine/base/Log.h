#pragma once

namespace eng {

// The engine log: the formatted text on standard output, one line per call,
// nothing prepended. Safe to call from any thread. Texts longer than
// kMaxLogLength bytes are cut there.
constexpr int kMaxLogLength = 16 * 1024;
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Switches the engine log on (the default) or off, for instance in a
// release build of a game where nobody reads it.
void setLogEnabled(bool enabled);
bool isLogEnabled();

} // namespace eng
