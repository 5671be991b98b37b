// The account server's start and its data: accounts that outlive the
// server, nothing secret in its log, output or data file, the settings
// file it refuses, and what it hands to the command it runs.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <regex>

#include "tests/unit/devserver/AccountClient.h"

namespace devserver_test {
namespace {

using mobrel_test::readFile;
using mobrel_test::TempDir;
using mobrel_test::writeFile;

// A second server on the same --data finds the accounts, their passwords
// and their last hashcodes; the file is its owner's alone.
TEST(AccountStore, AccountsSurviveARestart) {
    TempDir dir;
    const std::string pwd = md5Hex("kept");
    std::string hashcode;
    {
        AccountServerProcess first(dir, dir.file("data"));
        AccountClient client(first.accountPort());
        hashcode = client.get(logonQuery("reg", "名字 & co", pwd)).text("guid");
        ASSERT_FALSE(hashcode.empty()) << first.err();
        first.signal(SIGTERM);
        ASSERT_EQ(first.waitExit(), 0) << first.err();
    }
    AccountServerProcess second(dir, dir.file("data"));
    AccountClient client(second.accountPort());
    EXPECT_EQ(client.get(serverQuery("account", "名字 & co", hashcode)).errorcode(), 1);
    EXPECT_EQ(client.get(logonQuery("reg", "名字 & co", pwd)).errorcode(), 6);
    EXPECT_EQ(client.get(logonQuery("login", "名字 & co", md5Hex("other"))).errorcode(), 5);
    EXPECT_EQ(client.get(logonQuery("login", "名字 & co", pwd)).errorcode(), 1);
    struct stat info {};
    ASSERT_EQ(stat(dir.file("data/accounts.sqlite3").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Passwords, hashcodes, tokens and the key reach neither the log, the
// output nor the data file; the log has one line per request with its
// action and user name.
TEST(AccountStore, SecretsAreNeitherLoggedNorStored) {
    TempDir dir;
    AccountServerProcess server(dir, dir.file("data"));
    AccountClient client(server.accountPort());
    const std::string pwd = md5Hex("never shown");
    std::vector<std::string> secrets{kSigningKey, pwd};
    auto keep = [&secrets](const Answer& answer, const char* key) {
        secrets.push_back(answer.text(key));
        EXPECT_FALSE(secrets.back().empty()) << answer.body;
    };
    keep(client.get(logonQuery("reg", "kim", pwd)), "guid");
    keep(client.get(logonQuery("login", "kim", pwd)), "guid");
    keep(client.get(logonQuery("guest", "dev-9", pwd)), "guid");
    client.get(serverQuery("account", "kim", secrets.back()));
    Answer token = client.get(fillForm(kGetTokenForm, "appkey", "code-9"));
    keep(token, "access_token");
    keep(client.get(fillForm(kRefreshForm, "appkey", token.text("access_token"))), "access_token");
    Answer api = client.get(fillForm(kApiTokenForm, "reg", "lee", pwd));
    keep(api, "access_token");
    std::string apiToken = api.text("access_token");
    keep(client.get(fillForm(kApiLoginForm, apiToken, sign({apiToken}))), "guid");
    client.get(fillForm(kJyForm, "", "j-1", "jy-session", sign({"j-1", "jy-session"})));
    secrets.push_back("jy-session");
    secrets.push_back("code-9");
    server.signal(SIGTERM);
    ASSERT_EQ(server.waitExit(), 0);

    const std::string data = readFile(dir.file("data/accounts.sqlite3"));
    ASSERT_FALSE(data.empty());
    for (const std::string& secret : secrets) {
        EXPECT_EQ(server.err().find(secret), std::string::npos) << secret;
        EXPECT_EQ(server.out().find(secret), std::string::npos) << secret;
        EXPECT_EQ(data.find(secret), std::string::npos) << secret;
    }
    std::regex requestLine(
        "mobrel-devserver: account request: [a-z_ ]+( user \"[^\"]*\")? -> \\d+");
    size_t requests = 0;
    for (size_t start = 0, end; (end = server.err().find('\n', start)) != std::string::npos;
         start = end + 1) {
        std::string line = server.err().substr(start, end - start);
        if (line.find("account request") == std::string::npos) continue;
        EXPECT_TRUE(std::regex_match(line, requestLine)) << line;
        ++requests;
    }
    EXPECT_EQ(requests, 9u) << server.err();
    EXPECT_NE(server.err().find("account request: get_token user \"360_"), std::string::npos);
}

// Without a good signing key the account server does not start: one line
// naming the file and what is wrong (never the value), exit 1.
TEST(AccountStore, MissingOrBadSettingsAreRefusedAtStart) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0700), 0);
    const std::string leaked = "Zx9Zx9Zx9Zx9Zx9Zx9Zx9Zx9Zx9Zx9Z";
    struct Case {
        const char* name;
        std::string contents;
        const char* problem;
    };
    // The first two are not written: "" cannot be read.
    const Case cases[] = {
        {"missing.json", "", ": No such file or directory"},
        {"folder", "", ": Is a directory"},
        {"empty.json", " ", ": not valid JSON"},
        {"text.json", "signing_key", ": not valid JSON"},
        {"deep.json", std::string(5000, '[') + std::string(5000, ']'), ": not valid JSON"},
        {"array.json", "[\"" + std::string(kSigningKey) + "\"]",
         ": the top level is not an object"},
        {"nokey.json", "{\"default_appid\": \"1234567\"}",
         ": \"signing_key\" is missing or not a text"},
        {"number.json", "{\"signing_key\": 12345}", ": \"signing_key\" is missing or not a text"},
        {"short.json", "{\"signing_key\": \"" + leaked.substr(1) + "\"}",
         ": \"signing_key\" must be 32 ASCII letters or digits"},
        {"dash.json", "{\"signing_key\": \"" + leaked.substr(1) + "-\"}",
         ": \"signing_key\" must be 32 ASCII letters or digits"},
    };
    for (const Case& c : cases) {
        std::string path = dir.file(c.name);
        if (!c.contents.empty()) writeFile(path, c.contents);
        DevServerProcess server({"--settings", path, "--data", dir.file("data")});
        EXPECT_EQ(server.waitExit(), 1) << c.name;
        std::string expected =
            std::string("mobrel-devserver: ") +
            (c.contents.empty() ? "cannot read the settings file " : "the settings file ") + path +
            c.problem + "\n";
        EXPECT_EQ(server.err(), expected);
        EXPECT_EQ(server.out(), "");
        EXPECT_EQ(server.err().find(leaked.substr(1, 20)), std::string::npos);
    }
}

// A data directory that cannot hold the accounts, or a file there that is
// no database: one line, exit 1.
TEST(AccountStore, UnusableDataIsRefusedAtStart) {
    TempDir dir;
    writeFile(dir.file("plain"), "x");
    ASSERT_EQ(mkdir(dir.file("odd").c_str(), 0700), 0);
    writeFile(dir.file("odd/accounts.sqlite3"), std::string(4096, 'x'));
    struct Case {
        std::string data;
        std::string line;
    };
    const Case cases[] = {
        {dir.file("plain"), "cannot open the account store " + dir.file("plain") +
                                "/accounts.sqlite3: Not a directory"},
        {dir.file("plain/sub"), "cannot open the account store " + dir.file("plain") +
                                    "/sub/accounts.sqlite3: Not a directory"},
        {dir.file("odd"), "cannot open the account store " + dir.file("odd") +
                              "/accounts.sqlite3: file is not a database"},
    };
    for (const Case& c : cases) {
        DevServerProcess server({"--settings", writeSettings(dir), "--data", c.data});
        EXPECT_EQ(server.waitExit(), 1) << c.data;
        EXPECT_EQ(server.err(), "mobrel-devserver: " + c.line + "\n");
        EXPECT_EQ(server.out(), "");
    }
}

// Missing directories of --data are made.
TEST(AccountStore, DataDirectoriesAreMade) {
    TempDir dir;
    AccountServerProcess server(dir, dir.file("a/b/c"));
    ASSERT_NE(server.accountPort(), 0) << server.err();
    EXPECT_FALSE(readFile(dir.file("a/b/c/accounts.sqlite3")).empty());
}

// The start-up lines, the port files and the command's environment agree
// on the account server's address, and the command can use it.
TEST(AccountStore, ExecModeHandsTheAccountAddressOn) {
    TempDir dir;
    const std::string script =
        "echo \"$MOBREL_ACCOUNT_HOST $MOBREL_ACCOUNT_PORT "
        "$MOBREL_ACCOUNT_URL\" > '" +
        dir.file("address") + "'; exec 3<>/dev/tcp/$MOBREL_ACCOUNT_HOST/" +
        "$MOBREL_ACCOUNT_PORT; printf 'GET /?a=x HTTP/1.0\\r\\n\\r\\n' >&3;" + " cat <&3 > '" +
        dir.file("answer") + "'; exit 3";
    AccountServerProcess server(dir, dir.file("data"),
                                {"--port-file", dir.file("game-port"), "--http-port-file",
                                 dir.file("account-port"), "--", "bash", "-c", script});
    int port = server.accountPort();
    EXPECT_EQ(server.waitExit(), 3) << server.err();
    const std::string text = std::to_string(port);
    EXPECT_EQ(readFile(dir.file("address")),
              "127.0.0.1 " + text + " http://127.0.0.1:" + text + "/\n");
    EXPECT_EQ(readFile(dir.file("account-port")), text + "\n");
    EXPECT_EQ(readFile(dir.file("game-port")), std::to_string(server.port()) + "\n");
    EXPECT_NE(readFile(dir.file("answer")).find("\r\n\r\n{\"error\":2,\"errorcode\":2}"),
              std::string::npos)
        << readFile(dir.file("answer"));
    EXPECT_TRUE(std::regex_match(server.out(),
                                 std::regex("mobrel-devserver: game server on 127.0.0.1:\\d+\n"
                                            "mobrel-devserver: account server on 127.0.0.1:" +
                                            text + "\nmobrel-devserver: stopped\n")))
        << server.out();
}

// --http-port takes the port asked for; one in use is refused at start.
TEST(AccountStore, HttpPortInUseExits1) {
    TempDir dir;
    AccountServerProcess first(dir, dir.file("data"));
    int port = first.accountPort();
    ASSERT_NE(port, 0);
    AccountServerProcess second(dir, dir.file("data2"), {"--http-port", std::to_string(port)});
    EXPECT_EQ(second.waitExit(), 1);
    EXPECT_EQ(second.err(), "mobrel-devserver: cannot listen on 127.0.0.1:" + std::to_string(port) +
                                ": Address already in use\n");
}

} // namespace
} // namespace devserver_test
