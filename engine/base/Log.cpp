#include "engine/base/Log.h"

#include <atomic>
#include <charconv>
#include <cstdarg>
#include <cstdio>

#include "engine/base/FormatText.h"

namespace eng {

namespace {

std::atomic<bool> g_logEnabled{true};

// line holds length bytes and room for one more: the newline.
void writeLine(char* line, size_t length) {
    line[length] = '\n';
    // One fwrite per line keeps lines from different threads whole.
    fwrite(line, 1, length + 1, stdout);
}

} // namespace

void setLogEnabled(bool enabled) { g_logEnabled.store(enabled, std::memory_order_relaxed); }

bool isLogEnabled() { return g_logEnabled.load(std::memory_order_relaxed); }

void log(const char* format, ...) {
    if (!isLogEnabled()) return;
    char line[kMaxLogLength + 2];
    va_list args;
    va_start(args, format);
    int length = formatText(line, kMaxLogLength + 1, format, args);
    va_end(args);
    if (length >= 0) writeLine(line, static_cast<size_t>(length));
}

LogLine& LogLine::add(int value) {
    if (!m_enabled) return *this;
    char digits[16];
    auto converted = std::to_chars(digits, digits + sizeof digits, value);
    return add(std::string_view(digits, static_cast<size_t>(converted.ptr - digits)));
}

void LogLine::write() {
    if (m_enabled) writeLine(m_text, m_length);
}

} // namespace eng
