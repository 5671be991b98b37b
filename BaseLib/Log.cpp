/*
 * Funnels log lines into DispatchLog, which wraps each in a LogEvent and hands it to the listener.
 * The printf-style trace overloads format the text and pass it to the std::string overloads, which
 * add the sender. Each stage repeats the level check because it can also be called directly. The
 * listener runs before trace returns, so a slow one delays the code that logs.
 */
#include "BaseLib/Log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/FormatText.h"

namespace VQBaseLib {

namespace {

constexpr LOGLEVEL kMaxLevel = 5;

const char kUsage[] =
    "===============================================================\n"
    "You must handle log in your code.\n"
    "For example:\n"
    "\n"
    "void OnLog(VQBaseLib::NetEventDispatcher& sender, VQBaseLib::VQXEvent& event)\n"
    "{\n"
    "    auto& line = static_cast<VQBaseLib::LogEvent&>(event);\n"
    "    printf(\"%s: %s\\n\", line.GetSender().c_str(), line.GetErrorMsg().c_str());\n"
    "}\n"
    "\n"
    "VQBaseLib::Log::SetLogLevel(5);\n"
    "VQBaseLib::VQXSingleton<VQBaseLib::Log>::Instance().AddListener(\n"
    "    0, new VQBaseLib::Delegate(new VQBaseLib::GlobalFuncWraper(&OnLog)));\n"
    "===============================================================\n";

std::string formatMessage(const char* format, va_list arguments) {
    // Room for kMaxMessage bytes of text and the terminator.
    char message[Log::kMaxMessage + 1];
    // A format that cannot be applied gives the empty message.
    eng::formatText(message, sizeof message, format, arguments);
    return message;
}

Log& theLog() { return VQXSingleton<Log>::Instance(); }

std::string textOrEmpty(const char* text) {
    return text == nullptr ? std::string() : std::string(text);
}

} // namespace

void Log::SetLogLevel(LOGLEVEL level) {
    if (level < kLogSilent || level > kMaxLevel) return;
    // Relaxed order is enough, as the level guards no other data; another thread may just see the
    // change a little later.
    theLog().m_level.store(level, std::memory_order_relaxed);
}

// At level 3 a kLogFailure line (1) passes and a kLogNotable line (4) is dropped.
bool Log::Passes(LOGLEVEL level) const { return level <= m_level.load(std::memory_order_relaxed); }

void Log::trace(const char* file, const char* function, int line, LOGLEVEL level,
                const char* format, ...) {
    // Filtered first: most lines are below the level, and formatting them would be wasted.
    if (!theLog().Passes(level) || format == nullptr) return;
    va_list arguments;
    va_start(arguments, format);
    std::string message = formatMessage(format, arguments);
    va_end(arguments);
    // A std::string argument selects the overload without formatting, so percent signs in the
    // finished message are not interpreted again.
    trace(file, function, line, level, message);
}

void Log::trace(const char* /*file*/, const char* function, int line, LOGLEVEL level,
                const std::string& message) {
    if (!theLog().Passes(level)) return;
    trace(textOrEmpty(function) + "[LINE:" + std::to_string(line) + "]", level, message);
}

void Log::trace(const char* name, LOGLEVEL level, const char* format, ...) {
    if (!theLog().Passes(level) || format == nullptr) return;
    va_list arguments;
    va_start(arguments, format);
    std::string message = formatMessage(format, arguments);
    va_end(arguments);
    trace(textOrEmpty(name), level, message);
}

void Log::trace(const std::string& sender, LOGLEVEL level, const std::string& message) {
    if (!theLog().Passes(level)) return;
    theLog().DispatchLog(sender, level, message);
}

void Log::DispatchLog(const std::string& sender, LOGLEVEL level, const std::string& message) {
    if (!Passes(level)) return;
    LogEvent line(sender, message, level);
    // A result of 0 means that no listener is registered for type 0. The usage text then appears
    // for each passing line, and the message itself is not printed.
    if (Dispatch(line) != 0) return;
    std::fputs(kUsage, stdout);
    std::fflush(stdout);
}

} // namespace VQBaseLib
