// The program's command line: start-up line, port file, stopping by signal,
// exec mode and its exit statuses, and the errors.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <regex>

#include "tests/unit/devserver/DevServerProcess.h"
#include "tests/unit/devserver/GameClient.h"

namespace devserver_test {
namespace {

using namespace mobrel_test;

// SIGTERM and SIGINT stop a plain server cleanly: it announced its port on
// one line, wrote the same port to the port file, and says it stopped.
TEST(CommandLine, StopSignalsEndTheServerCleanly) {
    for (int number : {SIGTERM, SIGINT}) {
        mobrel_test::TempDir dir;
        DevServerProcess server({"--port-file", dir.file("port")});
        int port = server.port();
        ASSERT_NE(port, 0) << server.err();
        GameClient client(port);
        ASSERT_TRUE(client.connected());
        server.signal(number);
        EXPECT_EQ(server.waitExit(), 0) << strsignal(number);
        EXPECT_EQ(server.out(), "mobrel-devserver: game server on 127.0.0.1:" +
                                    std::to_string(port) + "\nmobrel-devserver: stopped\n");
        EXPECT_EQ(mobrel_test::readFile(dir.file("port")), std::to_string(port) + "\n");
        EXPECT_TRUE(client.closedByServer());
    }
}

// --verbose logs each message in and out.
TEST(CommandLine, VerboseLogsEveryMessage) {
    DevServerProcess server({"--verbose"});
    GameClient client(server.port());
    std::string ping = frame(1, 2, be32(1) + padded("x", 36));
    ASSERT_TRUE(client.send(ping));
    ASSERT_EQ(client.readFrame(), ping);
    server.signal(SIGTERM);
    ASSERT_EQ(server.waitExit(), 0);
    std::string log = server.err();
    EXPECT_NE(log.find("mobrel-devserver: client 1 > 1/2 echo (45 bytes)\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("mobrel-devserver: client 1 < 1/2 echo (45 bytes)\n"), std::string::npos)
        << log;
}

// The command sees the server's address, can play against it while it
// runs, and its exit status becomes the server's.
TEST(CommandLine, ExecModePassesThePortAndTheExitStatus) {
    mobrel_test::TempDir dir;
    const std::string script = "echo \"$MOBREL_GAME_HOST:$MOBREL_GAME_PORT\" > '" +
                               dir.file("address") +
                               "'; exec 3<>/dev/tcp/$MOBREL_GAME_HOST/$MOBREL_GAME_PORT"
                               "; printf '\\000\\004\\001\\002\\000!' >&3; head -c 6 <&3 > '" +
                               dir.file("echo") + "'; exit 7";
    DevServerProcess server({"--", "bash", "-c", script});
    int port = server.port();
    EXPECT_EQ(server.waitExit(), 7) << server.err();
    EXPECT_EQ(mobrel_test::readFile(dir.file("address")),
              "127.0.0.1:" + std::to_string(port) + "\n");
    EXPECT_EQ(mobrel_test::readFile(dir.file("echo")), std::string("\0\x04\x01\x02\0!", 6));
    EXPECT_NE(server.out().find("mobrel-devserver: stopped\n"), std::string::npos);
}

// A command killed by a signal gives 128 + the signal.
TEST(CommandLine, ExecModeReportsAKilledCommand) {
    DevServerProcess server({"--", "sh", "-c", "kill -9 $$"});
    EXPECT_EQ(server.waitExit(), 128 + SIGKILL) << server.err();
}

// A stop signal goes to the command, and the server waits for it to finish.
TEST(CommandLine, ExecModeForwardsStopSignals) {
    mobrel_test::TempDir dir;
    const std::string script = "trap 'exit 5' TERM; echo ready > '" + dir.file("ready") +
                               "'; while :; do sleep 0.05; done";
    DevServerProcess server({"--", "sh", "-c", script});
    ASSERT_EQ(DevServerProcess::waitForFile(dir.file("ready")), "ready\n") << server.err();
    server.signal(SIGTERM);
    EXPECT_EQ(server.waitExit(), 5) << server.err();
}

// A command that cannot be started: one line, 127.
TEST(CommandLine, ExecModeWithoutSuchCommandExits127) {
    DevServerProcess server({"--", "/nonexistent/mobrel-no-such-command"});
    EXPECT_EQ(server.waitExit(), 127);
    EXPECT_EQ(server.err(), "mobrel-devserver: cannot start /nonexistent/mobrel-no-such-command: "
                            "No such file or directory\n");
}

// Bad flags: one line pointing to --help, exit 2, nothing served.
TEST(CommandLine, BadFlagsExit2WithOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--port"},
        {"--port", "65536"},
        {"--port", "-1"},
        {"--port", "x1"},
        {"--port-file"},
        {"--port-file="},
        {"--"},
        {"stray"},
        {"--port=", "--"},
        {"--verbose", "--porty=1"},
        {"--max-output", "2097151"},
        {"--max-output=1073741825"},
        {"--max-output", "1e9"},
        {"--max-output"},
        {"--frame-timeout", "-1"},
        {"--frame-timeout", "0.0005"},
        {"--frame-timeout=.5"},
        {"--frame-timeout", "1."},
        {"--idle-timeout", "86400.001"},
        {"--idle-timeout", "ten"},
        {"--idle-timeout="},
        {"--settings"},
        {"--settings="},
        {"--http-port", "1"},
        {"--http-port-file", "port"},
        {"--data", "dir"},
        {"--token-lifetime", "60"},
        {"--time-window=0"},
        {"--settings", "s.json", "--http-port", "65536"},
        {"--settings", "s.json", "--http-port-file="},
        {"--settings", "s.json", "--data="},
        {"--settings", "s.json", "--token-lifetime", "1.5"},
        {"--settings", "s.json", "--token-lifetime", "86401"},
        {"--settings", "s.json", "--time-window", "-1"},
        {"--settings", "s.json", "--time-window"},
    };
    for (const std::vector<std::string>& args : cases) {
        DevServerProcess server(args);
        EXPECT_EQ(server.waitExit(), 2) << args[0];
        EXPECT_TRUE(
            std::regex_match(server.err(), std::regex("mobrel-devserver: [^\n]*--help\\)\n")))
            << server.err();
        EXPECT_EQ(server.out(), "");
    }
}

// --help prints the usage and exits 0.
TEST(CommandLine, HelpPrintsUsage) {
    DevServerProcess server({"--help"});
    EXPECT_EQ(server.waitExit(), 0);
    EXPECT_EQ(server.out().rfind("usage: mobrel-devserver [--port N]", 0), 0u) << server.out();
}

// A port already taken: one line, exit 1.
TEST(CommandLine, PortInUseExits1) {
    DevServerProcess first;
    int port = first.port();
    ASSERT_NE(port, 0);
    DevServerProcess second({"--port", std::to_string(port)});
    EXPECT_EQ(second.waitExit(), 1);
    EXPECT_EQ(second.err(), "mobrel-devserver: cannot listen on 127.0.0.1:" + std::to_string(port) +
                                ": Address already in use\n");
    EXPECT_EQ(second.out(), "");
}

// A port file that cannot be written: one line with the system's reason,
// exit 1, and no start-up line, so nothing waits on a server that is gone.
TEST(CommandLine, UnwritablePortFileExits1WithTheReason) {
    mobrel_test::TempDir dir;
    ASSERT_EQ(mkdir(dir.file("taken").c_str(), 0700), 0);
    struct Case {
        std::string portFile;
        const char* reason;
    };
    for (const Case& c : {Case{dir.file("missing/port"), "No such file or directory"},
                          Case{dir.file("taken"), "Is a directory"}}) {
        DevServerProcess server({"--port-file", c.portFile});
        EXPECT_EQ(server.waitExit(), 1);
        EXPECT_EQ(server.err(), "mobrel-devserver: cannot write the port file " + c.portFile +
                                    ": " + c.reason + "\n");
        EXPECT_EQ(server.out(), "");
    }
}

} // namespace
} // namespace devserver_test
