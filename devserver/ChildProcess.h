#pragma once

// A command run beside the server: started with the standard streams and
// environment inherited (plus extra variables), signalled, and collected
// once it exits.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace devserver {

class ChildProcess {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // Runs argv (argv[0] is looked up in PATH) with extra set in its
    // environment. False with a one-line reason in error when the command
    // cannot be started.
    bool start(const std::vector<std::string>& argv, const Environment& extra, std::string& error);
    // Sends signal number to the running command.
    void signal(int number);
    // Collects the command if it has exited, without waiting. True once it has.
    bool reap();
    // The exit code, or 128 + the signal that killed it.
    int exitStatus() const { return m_exitStatus; }

private:
    pid_t m_pid = -1;
    int m_exitStatus = 0;
};

} // namespace devserver
