#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace devserver_test {

// Generous: the tests also run under AddressSanitizer on a loaded machine.
constexpr std::chrono::seconds kPatience{20};

// The real mobrel-devserver, started with arguments; its stdout and stderr
// go to files of a temporary directory of its own. Killed if still running at the end.
class DevServerProcess {
public:
    explicit DevServerProcess(std::vector<std::string> args = {}) {
        std::vector<std::string> argv{MOBREL_DEVSERVER};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& arg : argv)
            raw.push_back(arg.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath().c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath().c_str(), O_WRONLY | O_CREAT, 0600);
        if (posix_spawn(&m_pid, raw[0], &actions, nullptr, raw.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~DevServerProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    // The port from the start-up line, 0 if the line does not appear in time.
    int port() const {
        const std::string prefix = "mobrel-devserver: game server on 127.0.0.1:";
        std::string line = waitForFile(outPath());
        if (line.rfind(prefix, 0) != 0) return 0;
        return std::stoi(line.substr(prefix.size()));
    }

    void signal(int number) const { kill(m_pid, number); }

    // The exit status (128 + signal when killed); -1 when it does not exit in time.
    int waitExit() {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    std::string out() const { return mobrel_test::readFile(outPath()); }
    std::string err() const { return mobrel_test::readFile(errPath()); }

    // The file's contents once it exists and ends in a newline; "" on timeout.
    static std::string waitForFile(const std::string& path) {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (access(path.c_str(), F_OK) == 0) {
                std::string text = mobrel_test::readFile(path);
                if (!text.empty() && text.back() == '\n') return text;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

private:
    std::string outPath() const { return m_dir.file("stdout"); }
    std::string errPath() const { return m_dir.file("stderr"); }

    mobrel_test::TempDir m_dir;
    pid_t m_pid = -1;
};

} // namespace devserver_test
