/*
 * Runs a command with fork and exec, and learns through a close-on-exec pipe whether the exec
 * worked, so a command that cannot run makes start() fail instead of showing up later as an exit
 * status. A successful start() leaves the pid in m_pid for signal() and reap(); reap() sets it
 * back to -1 once the exit is collected, after which signal() does nothing.
 */
#include "devserver/ChildProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace devserver {

namespace {

// exit(3) gives 3; death by SIGTERM (15) gives 128 + 15 = 143.
int statusOf(int waitStatus) {
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return WEXITSTATUS(waitStatus);
}

// In the forked child: only exec or report why not through the pipe, whose
// write end closes by itself when exec succeeds.
[[noreturn]] void execute(const std::vector<std::string>& argv,
                          const ChildProcess::Environment& extra, int reportFd) {
    for (const auto& [name, value] : extra)
        setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    int failure = errno;
    ssize_t ignored = write(reportFd, &failure, sizeof failure);
    (void)ignored;
    // _exit skips the atexit handlers and stdio buffers copied from the parent, which exit would
    // run and flush a second time.
    _exit(127);
}

} // namespace

bool ChildProcess::start(const std::vector<std::string>& argv, const Environment& extra,
                         std::string& error) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error = "cannot start " + argv[0] + ": " + strerror(errno);
        return false;
    }
    m_pid = fork();
    if (m_pid == 0) execute(argv, extra, report[1]);
    // While the parent held this write end, the read below could never see end of file after a
    // successful exec.
    close(report[1]);
    int failure = 0;
    ssize_t got = -1;
    if (m_pid > 0) {
        do
            got = read(report[0], &failure, sizeof failure);
        while (got < 0 && errno == EINTR);
    } else {
        failure = errno;
    }
    close(report[0]);
    if (got == 0) return true;
    // Collects the child whose exec failed, so that it does not stay a zombie.
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    m_pid = -1;
    error = "cannot start " + argv[0] + ": " + strerror(failure);
    return false;
}

void ChildProcess::signal(int number) {
    if (m_pid > 0) kill(m_pid, number);
}

bool ChildProcess::reap() {
    if (m_pid <= 0) return true;
    int waitStatus = 0;
    pid_t done = waitpid(m_pid, &waitStatus, WNOHANG);
    if (done != m_pid) return false;
    m_exitStatus = statusOf(waitStatus);
    m_pid = -1;
    return true;
}

} // namespace devserver
