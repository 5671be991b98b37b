#pragma once

namespace eng {

// The engine log: the formatted text on standard output, one line per call,
// nothing prepended. Safe to call from any thread. Texts longer than
// kMaxLogLength bytes are cut there.
constexpr int kMaxLogLength = 16 * 1024;
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace eng
