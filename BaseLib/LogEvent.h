#pragma once

#include "BaseLib/LogLevel.h"
#include "BaseLib/VQXEvent.h"

#include <string>

namespace VQBaseLib {

// One library log line as the log hands it to its listener: who wrote it, what and how detailed.
class LogEvent : public VQXEvent {
public:
    static constexpr int kLogEvent = 0;

    LogEvent(std::string sender, std::string message, LOGLEVEL level);

    // A full copy, text included.
    LogEvent* Clone() const override;

    const std::string& GetSender() const { return m_sender; }
    const std::string& GetErrorMsg() const { return m_message; }
    LOGLEVEL GetLevel() const { return m_level; }

private:
    std::string m_sender;
    std::string m_message;
    LOGLEVEL m_level;
};

} // namespace VQBaseLib
