/*
 * Takes over the two texts of a log line by move; Clone returns a heap copy that the caller must
 * delete.
 */
#include "BaseLib/LogEvent.h"

#include <utility>

namespace VQBaseLib {

LogEvent::LogEvent(std::string sender, std::string message, LOGLEVEL level)
    : VQXEvent(kLogEvent), m_sender(std::move(sender)), m_message(std::move(message)),
      m_level(level) {}

LogEvent* LogEvent::Clone() const { return new LogEvent(*this); }

} // namespace VQBaseLib
