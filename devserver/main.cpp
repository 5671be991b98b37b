// mobrel-devserver: the local game server script writers develop against.
// See CommandLine::usage() for the options and exit statuses.

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "devserver/AccountServer.h"
#include "devserver/ChildProcess.h"
#include "devserver/CommandLine.h"
#include "devserver/EventLoop.h"
#include "devserver/GameServer.h"
#include "devserver/Log.h"
#include "devserver/SignalWatcher.h"
#include "devserver/UpdateDirectory.h"

using namespace devserver;

namespace {

constexpr int kExitCannotServe = 1;
constexpr int kExitBadOptions = 2;
// The status a shell gives for a command it cannot find.
constexpr int kExitCannotStart = 127;

// False with errno telling why.
bool writeLine(const std::string& path, const std::string& line) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    bool written = std::fputs(line.c_str(), file) >= 0;
    // fclose may change errno, so the reason for a failed fputs is kept and put back below.
    int reason = errno;
    // Output is buffered, so a full disk may show only when closing flushes it; the line counts as
    // written only if both calls succeed.
    bool closed = std::fclose(file) == 0;
    if (!written) errno = reason;
    return written && closed;
}

// Written to a temporary name first, so a reader never sees half a port.
bool writePortFile(const std::string& path, uint16_t port, std::string& error) {
    // The temporary name sits beside the final one, because rename cannot cross file systems, and
    // carries the process id so that two servers do not write the same temporary file.
    std::string temporary = path + ".tmp." + std::to_string(getpid());
    if (writeLine(temporary, std::to_string(port) + "\n") &&
        std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    // The message is built before the clean-up, since remove may overwrite errno.
    error = "cannot write the port file " + path + ": " + strerror(errno);
    std::remove(temporary.c_str());
    return false;
}

bool writePortFiles(const CommandLine& options, uint16_t gamePort, uint16_t httpPort,
                    std::string& error) {
    if (!options.portFile.empty() && !writePortFile(options.portFile, gamePort, error))
        return false;
    const std::string& httpFile = options.accounts.portFile;
    // Without a second path there is nothing left to write, which counts as success.
    return httpFile.empty() || writePortFile(httpFile, httpPort, error);
}

// Answers account requests on the HTTP server that exists only to publish updates.
HttpServer::Response noAccounts(const std::string&) {
    return {404, "text/plain; charset=utf-8",
            "no account server here: start mobrel-devserver with --settings FILE\n"};
}

// Publishes the update directory on the account server's HTTP server, or
// on one of its own when there are no accounts (own keeps it).
bool startUpdates(EventLoop& loop, const CommandLine& options, HttpServer* accountsHttp,
                  UpdateDirectory& updates, std::unique_ptr<HttpServer>& own, std::string& error) {
    // Comes first because it resolves the root directory that each later answer is checked
    // against.
    if (!updates.open(error)) return false;
    HttpServer* http = accountsHttp;
    if (!http) {
        own = std::make_unique<HttpServer>(loop, &noAccounts);
        // Without an account server its port option is free, so the update server listens there.
        if (!own->listen(options.accounts.port, error)) return false;
        http = own.get();
    }
    // The handler keeps a reference to updates, so that object has to live for as long as this
    // HTTP server can still call it.
    http->serveFiles("/Resources/", [&updates](const std::string& path, const std::string& range) {
        HttpServer::Response answer = updates.answer(path, range);
        logDetail("update file " + path + (range.empty() ? "" : " (" + range + ")") + ": " +
                  std::to_string(answer.status));
        return answer;
    });
    return true;
}

void announce(const std::string& text) {
    std::printf("mobrel-devserver: %s\n", text.c_str());
    // stdout is fully buffered when it is a pipe or a file, so without the flush a script waiting
    // for these lines would not see them in time.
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
    // The watcher lives only for this call, so before and after it SIGINT and SIGTERM have their
    // default effect and end the process at once.
    SignalWatcher signals(loop, {SIGINT, SIGTERM}, [&loop](int) { loop.stop(); });
    if (!signalsWatched(signals)) return kExitCannotServe;
    return runLoop(loop) ? 0 : kExitCannotServe;
}

// Where the command finds the servers (updatePort 0: no update server).
ChildProcess::Environment serverAddresses(uint16_t gamePort, const AccountServer* accounts,
                                          uint16_t updatePort) {
    ChildProcess::Environment addresses{{"MOBREL_GAME_HOST", "127.0.0.1"},
                                        {"MOBREL_GAME_PORT", std::to_string(gamePort)}};
    // A command can tell from a missing variable that a server is not running, as nothing is set
    // for one that is absent.
    if (accounts) {
        addresses.push_back({"MOBREL_ACCOUNT_HOST", "127.0.0.1"});
        addresses.push_back({"MOBREL_ACCOUNT_PORT", std::to_string(accounts->port())});
        addresses.push_back({"MOBREL_ACCOUNT_URL", accounts->url()});
    }
    if (updatePort != 0)
        addresses.push_back(
            {"MOBREL_UPDATE_URL", "http://127.0.0.1:" + std::to_string(updatePort) + "/"});
    return addresses;
}

// Serves while the command runs; a stop signal is passed on to it.
int serveCommand(EventLoop& loop, const std::vector<std::string>& command,
                 const ChildProcess::Environment& addresses) {
    ChildProcess child;
    // child is declared before the watcher, so it is destroyed after it and the callback's
    // reference stays valid. SIGINT and SIGTERM do not stop the loop: they go to the child, the
    // servers keep answering while it shuts down, and the loop stops once reap reports true on a
    // SIGCHLD.
    SignalWatcher signals(loop, {SIGINT, SIGTERM, SIGCHLD}, [&](int number) {
        if (number != SIGCHLD)
            child.signal(number);
        else if (child.reap())
            loop.stop();
    });
    if (!signalsWatched(signals)) return kExitCannotServe;
    std::string error;
    // The command starts only after SIGCHLD is being watched; one that exits at once would
    // otherwise go unnoticed and the loop would run on.
    if (!child.start(command, addresses, error)) {
        logLine(error);
        return kExitCannotStart;
    }
    if (!runLoop(loop)) return kExitCannotServe;
    return child.exitStatus();
}

} // namespace

// Starts the game server, then the optional account and update servers, and only then writes the
// port files, announces the ports and runs the loop. A failure on the way is logged and returned
// as an exit status. With a command, the status is the command's own once it has run; without one,
// it is 0 after a stop signal.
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

    // Declared before the servers, which are given a reference to it, so that it is destroyed
    // after them.
    EventLoop loop;
    GameServer server(loop, options.limits);
    if (!server.listen(options.port, error)) {
        logLine(error);
        return kExitCannotServe;
    }
    AccountServer accounts(loop);
    bool withAccounts = options.accounts.enabled();
    if (withAccounts && !accounts.start(options.accounts, error)) {
        logLine(error);
        return kExitCannotServe;
    }
    UpdateDirectory updates(options.updatesDirectory);
    std::unique_ptr<HttpServer> updateServer;
    bool withUpdates = !options.updatesDirectory.empty();
    if (withUpdates && !startUpdates(loop, options, withAccounts ? accounts.http() : nullptr,
                                     updates, updateServer, error)) {
        logLine(error);
        return kExitCannotServe;
    }
    // Three cases: 0 without updates, the separate server's port when startUpdates made one, and
    // otherwise the account server's port, which the updates then share.
    uint16_t updatePort = !withUpdates ? 0 : updateServer ? updateServer->port() : accounts.port();
    // Written once every server is listening, so whoever finds a port file can connect straight
    // away. Without accounts, the HTTP port file receives the update server's port.
    if (!writePortFiles(options, server.port(), withAccounts ? accounts.port() : updatePort,
                        error)) {
        logLine(error);
        return kExitCannotServe;
    }
    announce("game server on 127.0.0.1:" + std::to_string(server.port()));
    if (withAccounts) announce("account server on 127.0.0.1:" + std::to_string(accounts.port()));
    if (withUpdates)
        announce("update server on 127.0.0.1:" + std::to_string(updatePort) + ", " +
                 options.updatesDirectory + " under /Resources/");

    int status =
        options.command.empty()
            ? serveUntilSignal(loop)
            : serveCommand(
                  loop, options.command,
                  serverAddresses(server.port(), withAccounts ? &accounts : nullptr, updatePort));
    // The servers are closed while updates still exists. accounts was declared before updates and
    // is therefore destroyed after it, yet its "/Resources/" handler may refer to updates.
    if (updateServer) updateServer->close();
    accounts.close();
    server.close();
    announce("stopped");
    return status;
}
