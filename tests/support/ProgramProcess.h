#pragma once

// A real program run by a test: started with arguments, its standard output
// and standard error going to files of a temporary directory of its own.
// Killed if still running when the object goes. Header-only, like the other
// helpers that tests of separate programs share.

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

namespace mobrel_test {

// Generous: the tests also run under AddressSanitizer on a loaded machine.
constexpr std::chrono::seconds kProcessPatience{20};

class ProgramProcess {
public:
    ProgramProcess(const std::string& program, std::vector<std::string> args) {
        std::vector<std::string> argv{program};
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
    ~ProgramProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    void signal(int number) const { kill(m_pid, number); }

    // The exit status (128 + signal when killed); -1 when it does not exit in
    // time, which a program that hangs would otherwise turn into a stuck test.
    int waitExit() {
        auto deadline = std::chrono::steady_clock::now() + kProcessPatience;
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

    std::string out() const { return readFile(outPath()); }
    std::string err() const { return readFile(errPath()); }

protected:
    std::string outPath() const { return m_dir.file("stdout"); }
    std::string errPath() const { return m_dir.file("stderr"); }

private:
    TempDir m_dir;
    pid_t m_pid = -1;
};

} // namespace mobrel_test
