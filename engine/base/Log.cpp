#include "engine/base/Log.h"

#include <atomic>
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
    unsigned int magnitude = value < 0 ? 0u - static_cast<unsigned int>(value) : value;
    size_t length = value < 0 ? 2 : 1;
    for (unsigned int rest = magnitude / 10; rest; rest /= 10)
        ++length;
    if (length > kMaxLogLength - m_length) return *this;
    // Written in place from the last digit back.
    char* digit = m_text + m_length + length;
    do {
        *--digit = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) *--digit = '-';
    m_length += length;
    return *this;
}

void LogLine::write() {
    if (m_enabled) writeLine(m_text, m_length);
}

} // namespace eng
