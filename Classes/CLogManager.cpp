#include "Classes/CLogManager.h"

#include <cstdarg>

#include "Classes/CLogBaseFun.h"
#include "engine/app/MessageBox.h"
#include "engine/base/FormatText.h"
#include "engine/base/Utf8Cut.h"
#include "engine/platform/FileUtils.h"

namespace {

// A UTF-8 character is at most this long.
constexpr size_t kMaxCharacterLength = 4;

// The formatted message, kept to a few bytes beyond kMaxLineLength, so that a
// cut at the limit can tell whether a character straddles it; false when the
// format cannot be applied.
__attribute__((format(printf, 2, 0))) bool FormatMessage(std::string& message, const char* format,
                                                         va_list args) {
    char buffer[CLogManager::kMaxLineLength + kMaxCharacterLength];
    int length = eng::formatText(buffer, sizeof buffer, format, args);
    if (length < 0) return false;
    message.assign(buffer, static_cast<size_t>(length));
    return true;
}

} // namespace

CLogManager* sLogMan() {
    static CLogManager manager;
    return &manager;
}

void CLogManager::Log(const char* format, ...) {
    if (!format) return;
    std::string message;
    va_list args;
    va_start(args, format);
    bool formatted = FormatMessage(message, format, args);
    va_end(args);
    if (!formatted) return;

    std::string line = BuildLine(message);
    std::string path = LogFilePath();
    if (!CLogBaseFun::wirteLineToFile(line, path) && eng::FileUtils::createDirectory(LogFolder()))
        CLogBaseFun::wirteLineToFile(line, path);
}

void CLogManager::LogError(const char*, ...) {}

void CLogManager::LogWarning(const char*, ...) {}

void CLogManager::LogMessagesBox(const char* format, ...) {
    if (!format) return;
    std::string message;
    va_list args;
    va_start(args, format);
    bool formatted = FormatMessage(message, format, args);
    va_end(args);
    if (!formatted) return;
    message.resize(eng::utf8CutLength(message, kMaxLineLength));
    eng::messageBox(message.c_str(), "MB");
}

void CLogManager::SetTimeStamps(bool on) { m_timeStamps = on; }

std::string CLogManager::LogFilePath() const { return LogFolder() + m_fileName; }

std::string CLogManager::LogFolder() const {
    return eng::FileUtils::getInstance()->getWritablePath() + "Harrowmere/";
}

std::string CLogManager::BuildLine(std::string_view message) const {
    // "%s - %s" with the time stamp, "%s\n" without.
    std::string tail = m_timeStamps ? " - " + CLogBaseFun::LocalTimeText() : "\n";
    std::string line(message.substr(0, eng::utf8CutLength(message, kMaxLineLength - tail.size())));
    return line + tail;
}
