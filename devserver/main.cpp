// mobrel-devserver: the local game server script writers develop against.
// See CommandLine::usage() for the options and exit statuses.

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "devserver/ChildProcess.h"
#include "devserver/CommandLine.h"
#include "devserver/EventLoop.h"
#include "devserver/GameServer.h"
#include "devserver/Log.h"
#include "devserver/SignalWatcher.h"

using namespace devserver;

namespace {

constexpr int kExitCannotServe = 1;
constexpr int kExitBadOptions = 2;
constexpr int kExitCannotStart = 127;

// False with errno telling why.
bool writeLine(const std::string& path, const std::string& line) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    bool written = std::fputs(line.c_str(), file) >= 0;
    int reason = errno;
    bool closed = std::fclose(file) == 0;
    if (!written) errno = reason;
    return written && closed;
}

// Written to a temporary name first, so a reader never sees half a port.
bool writePortFile(const std::string& path, uint16_t port, std::string& error) {
    std::string temporary = path + ".tmp." + std::to_string(getpid());
    if (writeLine(temporary, std::to_string(port) + "\n") &&
        std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    error = "cannot write the port file " + path + ": " + strerror(errno);
    std::remove(temporary.c_str());
    return false;
}

void announce(const std::string& text) {
    std::printf("mobrel-devserver: %s\n", text.c_str());
    std::fflush(stdout);
}

bool signalsWatched(const SignalWatcher& signals) {
    if (!signals.ok())
        logLine("cannot watch for signals: " + std::string(strerror(signals.failure())));
    return signals.ok();
}

bool runLoop(EventLoop& loop) {
    if (loop.run()) return true;
    logLine("cannot wait for events: " + std::string(strerror(errno)));
    return false;
}

int serveUntilSignal(EventLoop& loop) {
    SignalWatcher signals(loop, {SIGINT, SIGTERM}, [&loop](int) { loop.stop(); });
    if (!signalsWatched(signals)) return kExitCannotServe;
    return runLoop(loop) ? 0 : kExitCannotServe;
}

// Serves while the command runs; a stop signal is passed on to it.
int serveCommand(EventLoop& loop, const std::vector<std::string>& command, uint16_t port) {
    ChildProcess child;
    SignalWatcher signals(loop, {SIGINT, SIGTERM, SIGCHLD}, [&](int number) {
        if (number != SIGCHLD)
            child.signal(number);
        else if (child.reap())
            loop.stop();
    });
    if (!signalsWatched(signals)) return kExitCannotServe;
    std::string error;
    if (!child.start(
            command,
            {{"MOBREL_GAME_HOST", "127.0.0.1"}, {"MOBREL_GAME_PORT", std::to_string(port)}},
            error)) {
        logLine(error);
        return kExitCannotStart;
    }
    if (!runLoop(loop)) return kExitCannotServe;
    return child.exitStatus();
}

} // namespace

int main(int argc, char** argv) {
    CommandLine options;
    std::string error;
    if (!CommandLine::parse(argc, argv, options, error)) {
        logLine(error + " (try --help)");
        return kExitBadOptions;
    }
    if (options.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    setVerbose(options.verbose);

    EventLoop loop;
    GameServer server(loop, options.limits);
    if (!server.listen(options.port, error)) {
        logLine(error);
        return kExitCannotServe;
    }
    if (!options.portFile.empty() && !writePortFile(options.portFile, server.port(), error)) {
        logLine(error);
        return kExitCannotServe;
    }
    announce("game server on 127.0.0.1:" + std::to_string(server.port()));

    int status = options.command.empty() ? serveUntilSignal(loop)
                                         : serveCommand(loop, options.command, server.port());
    server.close();
    announce("stopped");
    return status;
}
