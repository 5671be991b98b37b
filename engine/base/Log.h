#pragma once

#include <cstddef>
#include <string_view>

namespace eng {

// The engine log: the formatted text on standard output, one line per call,
// nothing prepended. Safe to call from any thread. Texts longer than
// kMaxLogLength bytes are cut there. Standard output is the sink: fully
// buffered when it is a file or a pipe, so a line costs no system call, and
// the engine's lines stay in order with everything else written there.
constexpr int kMaxLogLength = 16 * 1024;
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Switches the engine log on (the default) or off, for instance in a
// release build of a game where nobody reads it.
void setLogEnabled(bool enabled);
bool isLogEnabled();

// One engine log line put together from pieces without printf, for lines
// written on hot paths (the call bridge writes one per call):
//   LogLine().add("[qvr]Call lua fun:").add(name).add("(").add(value).add(")").write();
// Pieces past kMaxLogLength bytes are cut.
class LogLine {
public:
    // Provided, so that LogLine() leaves the buffer as it is instead of
    // zeroing all of it.
    LogLine() : m_enabled(isLogEnabled()) {}
    LogLine& add(std::string_view text) {
        if (m_enabled) {
            size_t room = kMaxLogLength - m_length;
            size_t size = text.size() < room ? text.size() : room;
            // Not memcpy: an empty piece may have no data at all (a null pointer).
            text.copy(m_text + m_length, size);
            m_length += size;
        }
        return *this;
    }
    LogLine& add(char c) {
        if (m_enabled && m_length < static_cast<size_t>(kMaxLogLength)) m_text[m_length++] = c;
        return *this;
    }
    LogLine& add(int value);
    // Writes the line, followed by a newline, unless the log is off.
    void write();

private:
    bool m_enabled; // the log's switch when the line began: a line off costs nothing
    size_t m_length = 0;
    char m_text[kMaxLogLength + 1];
};

} // namespace eng
