#pragma once

// The update downloader against real servers on loopback: a file server
// for "Resources/" with range requests (or without), recorders for the
// script functions the downloader calls, and a way to run a task to its
// end while the main thread steps frames.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Classes/CUpdate.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/HexText.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TempDir.h"
#include "tests/unit/classes/ClassesTesting.h"

namespace mobrel_test {

// How a file server treats a range request.
enum class Ranges { Honoured, Ignored };

// Files by name, served at "/Resources/<name>"; anything else is a 404
// with a body. A range "bytes=N-" past the end is answered 416.
inline HttpTestReply ServeUpdateFile(const std::map<std::string, std::string>& files, Ranges ranges,
                                     const HttpTestRequest& request) {
    const std::string prefix = "/Resources/";
    auto found = request.target.compare(0, prefix.size(), prefix) == 0
                     ? files.find(request.target.substr(prefix.size()))
                     : files.end();
    if (found == files.end()) return {404, "<html>not found</html>", "text/html", {}};
    const std::string& bytes = found->second;
    std::string range = request.header("Range");
    if (ranges == Ranges::Ignored || range.compare(0, 6, "bytes=") != 0)
        return {200, bytes, "application/octet-stream", {}};
    size_t start = std::stoul(range.substr(6));
    if (start >= bytes.size()) return {416, "", "text/plain", {}};
    std::string contentRange = "bytes " + std::to_string(start) + "-" +
                               std::to_string(bytes.size() - 1) + "/" +
                               std::to_string(bytes.size());
    return {
        206, bytes.substr(start), "application/octet-stream", {{"Content-Range", contentRange}}};
}

// Bytes that differ at every position, so a misplaced resume shows.
inline std::string PatternBytes(size_t count, unsigned seed = 7) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>((i * 131 + seed + i / 251) & 0xff);
    return bytes;
}

inline std::string Sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return Hex(std::string(reinterpret_cast<const char*>(digest), length));
}

inline std::string UpperCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The codes of the "on Error, N" lines of a log, in order.
inline std::vector<int> ErrorCodesOf(const std::string& log) {
    std::vector<int> codes;
    const std::string mark = "on Error, ";
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
        codes.push_back(std::stoi(log.substr(at + mark.size())));
    return codes;
}

// A gate a server handler waits at until the test opens it.
class Gate {
public:
    void Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_reached = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void WaitUntilReached() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_reached; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false;
    bool m_open = false;
};

// The scripts' side: update_re_check and the callbacks note their calls
// in the global list "calls" (of the recording scripts).
inline const char kUpdateScripts[] = R"(
function update_re_check() calls[#calls + 1] = 'update_re_check' end
function fetched(path, flag) calls[#calls + 1] = 'fetched ' .. path .. ' ' .. flag end
function list_done(root, flag) calls[#calls + 1] = 'list_done ' .. root .. ' ' .. flag end
)";

// A CUpdate with its handle on the recording scripts' fixture.
class UpdateTest : public ScriptedGlobalTest {
protected:
    void SetUp() override {
        ScriptedGlobalTest::SetUp();
        ASSERT_TRUE(eng::FileUtils::createDirectory(Root()));
        Run(kUpdateScripts);
        update = std::make_unique<CUpdate>();
        update->Init();
    }

    void TearDown() override {
        WaitForTasks();
        update.reset();
        ScriptedGlobalTest::TearDown();
    }

    static void Frame() { eng::Director::getInstance()->getScheduler()->update(0); }

    // Steps frames until every task thread has ended and its last
    // notification has run.
    void WaitForTasks() {
        while (CUpdate::RunningTaskThreads() > 0 || (update && update->IsTaskRunning())) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Frame();
    }

    // What start and the task it starts write on standard output.
    std::string LogOfTask(const std::function<void()>& start) {
        CapturedOutput out(1);
        start();
        WaitForTasks();
        return out.text();
    }

    // A list's local root, made by SetUp.
    std::string Root() const { return dir.path() + "game/"; }

    std::unique_ptr<CUpdate> update;
};

} // namespace mobrel_test
