#include "Classes/CLogManager.h"

#include <cstdarg>

#include "Classes/CLogBaseFun.h"
#include "engine/base/FormatText.h"
#include "engine/base/Utf8Cut.h"
#include "engine/platform/FileUtils.h"

CLogManager* sLogMan() {
    static CLogManager manager;
    return &manager;
}

void CLogManager::Log(const char* format, ...) {
    if (!format) return;
    char message[kMaxLineLength + 1];
    va_list args;
    va_start(args, format);
    int length = eng::formatText(message, sizeof message, format, args);
    va_end(args);
    if (length < 0) return;

    std::string line = BuildLine(std::string_view(message, static_cast<size_t>(length)));
    std::string path = LogFilePath();
    if (!CLogBaseFun::wirteLineToFile(line, path) && eng::FileUtils::createDirectory(LogFolder()))
        CLogBaseFun::wirteLineToFile(line, path);
}

void CLogManager::LogError(const char*, ...) {}

void CLogManager::LogWarning(const char*, ...) {}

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
