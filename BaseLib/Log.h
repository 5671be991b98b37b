#pragma once

#include "BaseLib/LogEvent.h"
#include "BaseLib/LogLevel.h"
#include "BaseLib/NetEventDispatcher.h"
#include "BaseLib/VQXSingleton.h"

#include <atomic>
#include <string>

namespace VQBaseLib {

// The library's one log (VQXSingleton<Log>::Instance()). It writes nowhere itself: each line that
// passes the level filter (3 until set) is dispatched as a LogEvent (type 0) to the listener the
// application registers with AddListener(0, ...), synchronously on the calling thread. Without a
// listener a passing line prints a usage text on standard output instead. Not locked apart from
// the level: register the listener before other threads log.
class Log : public NetEventDispatcher {
public:
    // Messages longer than this are cut.
    static constexpr int kMaxMessage = 1023;

    // Sets the current level; a value outside 0-5 is ignored.
    static void SetLogLevel(LOGLEVEL level);

    // A printf-formatted line whose sender is "<function>[LINE:<line>]"; file is not used.
    // VQ_TRACE fills in the place of the call.
    static void trace(const char* file, const char* function, int line, LOGLEVEL level,
                      const char* format, ...) __attribute__((format(printf, 5, 6)));
    static void trace(const char* file, const char* function, int line, LOGLEVEL level,
                      const std::string& message);
    // A printf-formatted line from sender name.
    static void trace(const char* name, LOGLEVEL level, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static void trace(const std::string& sender, LOGLEVEL level, const std::string& message);

    // Hands a passing line to the listener, or prints the usage text when there is none.
    void DispatchLog(const std::string& sender, LOGLEVEL level, const std::string& message);

private:
    friend class VQXSingleton<Log>;
    Log() = default;

    bool Passes(LOGLEVEL level) const;

    std::atomic<LOGLEVEL> m_level{3};
};

} // namespace VQBaseLib

// Logs a printf-formatted line from the calling function: VQ_TRACE(level, format, ...).
#define VQ_TRACE(level, ...)                                                                       \
    ::VQBaseLib::Log::trace(__FILE__, __func__, __LINE__, level, __VA_ARGS__)
