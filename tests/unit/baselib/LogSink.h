#pragma once

#include "BaseLib/Log.h"

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace baselib_test {

struct LoggedLine {
    std::string sender;
    std::string message;
    int level;
    std::thread::id thread;
};

// The library log's one listener for a test program: it records every line it is handed, on
// whatever thread logs it. The log cannot drop a listener, so it is installed once per process.
class LogSink {
public:
    static LogSink& install() {
        static LogSink* sink = [] {
            auto* created = new LogSink();
            VQBaseLib::VQXSingleton<VQBaseLib::Log>::Instance().AddListener(
                VQBaseLib::LogEvent::kLogEvent, new VQBaseLib::Delegate(created, &LogSink::onLog));
            return created;
        }();
        return *sink;
    }

    // The lines recorded since the last take, oldest first.
    std::vector<LoggedLine> take() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    LogSink() = default;

    void onLog(VQBaseLib::NetEventDispatcher&, VQBaseLib::VQXEvent& event) {
        auto& line = static_cast<VQBaseLib::LogEvent&>(event);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(
            {line.GetSender(), line.GetErrorMsg(), line.GetLevel(), std::this_thread::get_id()});
    }

    std::mutex m_mutex;
    std::vector<LoggedLine> m_lines;
};

} // namespace baselib_test
