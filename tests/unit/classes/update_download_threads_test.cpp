// The update downloader's tasks against real servers on loopback: lists and
// single files fetched on task threads, every notification delivered on
// the main thread in a later frame, failures that leave installed files as
// they were, resumed transfers, refused names and refused second tasks.

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LoopbackServer.h"
#include "tests/unit/classes/UpdateTesting.h"

namespace {

using mobrel_test::ErrorCodesOf;
using mobrel_test::HttpTestReply;
using mobrel_test::HttpTestRequest;
using mobrel_test::HttpTestServer;
using mobrel_test::PatternBytes;
using mobrel_test::Ranges;
using mobrel_test::readFile;
using mobrel_test::writeFile;
using Trace = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::vector<std::string> TargetsOf(const HttpTestServer& server) {
    std::vector<std::string> targets;
    for (const HttpTestRequest& request : server.requests())
        targets.push_back(request.target);
    return targets;
}

class UpdateTaskTest : public mobrel_test::UpdateTest {
protected:
    HttpTestServer::Handler Serving(const Files& files, Ranges ranges = Ranges::Honoured) {
        return [files, ranges](const HttpTestRequest& request) {
            return mobrel_test::ServeUpdateFile(files, ranges, request);
        };
    }
};

// Nested names get their directories; files arrive in list order from the
// URL root + "Resources/"; the done function hears of the list once, in a
// frame after the start.
TEST_F(UpdateTaskTest, ListFetchesEveryFileInOrderAndCallsTheDoneFunction) {
    Files files{{"a.txt", "first"}, {"img/ui/a.png", PatternBytes(70000)}};
    HttpTestServer server(Serving(files));
    std::string log = LogOfTask([&] {
        update->DownloadFilelist({"a.txt", "img/ui/a.png"}, server.url("/"), Root(), "list_done");
        EXPECT_TRUE(Calls().empty()); // not before a later frame
    });
    EXPECT_EQ(TargetsOf(server),
              (std::vector<std::string>{"/Resources/a.txt", "/Resources/img/ui/a.png"}));
    EXPECT_EQ(readFile(Root() + "a.txt"), "first");
    EXPECT_EQ(readFile(Root() + "img/ui/a.png"), files["img/ui/a.png"]);
    EXPECT_FALSE(Exists(Root() + "img/ui/a.png.part"));
    EXPECT_NE(log.find("create directory " + Root() + "img/ui"), std::string::npos) << log;
    EXPECT_TRUE(ErrorCodesOf(log).empty()) << log;
    EXPECT_EQ(Calls(), Trace{"list_done " + Root() + " 1"});
}

// A list task releases the handle when it ends, whatever it fetched; an
// empty list reaches no script function unless a done function is given.
TEST_F(UpdateTaskTest, EmptyListPostsNothingAndReleasesTheHandle) {
    HttpTestServer server(Serving({}));
    std::string log = LogOfTask([&] { update->DownloadFilelist({}, server.url("/"), Root()); });
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(ErrorCodesOf(log).empty()) << log;
    EXPECT_EQ(server.requestCount(), 0u);

    log = LogOfTask([&] { update->DownloadFilelist({}, server.url("/"), Root()); });
    EXPECT_NE(log.find("DownloadFilelist refused: no transfer handle"), std::string::npos) << log;
    EXPECT_EQ(ErrorCodesOf(log), std::vector<int>{3});
    EXPECT_EQ(Calls(), Trace{"update_re_check"});

    update->Init();
    LogOfTask([&] { update->DownloadFilelist({}, server.url("/"), Root(), "list_done"); });
    EXPECT_EQ(Calls(), Trace{"list_done " + Root() + " 1"});
}

// A 404 stops the list: errors 0 then 3, the installed copy of the missing
// file stays as it was (its error body is never written), the file fetched
// before it stays, the one after it is never asked for.
TEST_F(UpdateTaskTest, NotFoundStopsTheListAndLeavesTheInstalledFile) {
    HttpTestServer server(Serving({{"a.txt", "new a"}, {"c.txt", "new c"}}));
    writeFile(Root() + "b.txt", "installed b");
    std::string log = LogOfTask([&] {
        update->DownloadFilelist({"a.txt", "b.txt", "c.txt"}, server.url("/"), Root(), "list_done");
    });
    EXPECT_EQ(ErrorCodesOf(log), (std::vector<int>{0, 3})) << log;
    EXPECT_EQ(Calls(), (Trace{"update_re_check", "update_re_check"}));
    EXPECT_EQ(readFile(Root() + "a.txt"), "new a");
    EXPECT_EQ(readFile(Root() + "b.txt"), "installed b");
    EXPECT_FALSE(Exists(Root() + "b.txt.part"));
    EXPECT_FALSE(Exists(Root() + "c.txt"));
    EXPECT_EQ(TargetsOf(server),
              (std::vector<std::string>{"/Resources/a.txt", "/Resources/b.txt"}));
}

// Progress goes out only when the whole percentage changes, and not at all
// for a file of length 0.
TEST_F(UpdateTaskTest, ProgressOnlyOnAChangedPercentage) {
    // Ten pieces, each its own write, so the transfer passes through
    // several percentages whatever the previous one ended at.
    const std::string file = PatternBytes(100000);
    mobrel_test::LoopbackServer pieces([&](int client) {
        mobrel_test::readRequestHead(client);
        std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
        ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
        for (size_t at = 0; at < file.size(); at += 10000) {
            ::send(client, file.data() + at, 10000, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        char byte;
        while (::recv(client, &byte, 1, 0) > 0) {
        }
    });
    std::string url = "http://127.0.0.1:" + std::to_string(pieces.port()) + "/big.bin";
    std::string log = LogOfTask([&] { update->DownLoadFile_thread(Root() + "big.bin", url, ""); });
    std::vector<int> percents;
    const std::string mark = "downloading... ";
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
        percents.push_back(std::stoi(log.substr(at + mark.size())));
    ASSERT_GE(percents.size(), 2u) << log;
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(std::adjacent_find(percents.begin(), percents.end()), percents.end());
    EXPECT_TRUE(readFile(Root() + "big.bin") == file);
    update->ClearCurl();
    update->Init();

    HttpTestServer server(Serving({{"empty.bin", ""}}));
    log = LogOfTask([&] {
        update->DownLoadFile_thread(Root() + "empty.bin", server.url("/Resources/empty.bin"),
                                    "fetched");
    });
    EXPECT_EQ(log.find(mark), std::string::npos) << log;
    EXPECT_EQ(readFile(Root() + "empty.bin"), "");
    EXPECT_EQ(Calls(), Trace{"fetched " + Root() + "empty.bin 1"});
}

// The single-file task calls its function with (path, "1") in a later
// frame; an empty name calls none; a failure reports 0 then 3.
TEST_F(UpdateTaskTest, SingleFileCallsItsFunctionInALaterFrame) {
    HttpTestServer server(Serving({{"v.txt", "2.0.1"}}));
    std::string path = Root() + "v.txt";
    LogOfTask([&] {
        update->DownLoadFile_thread(path, server.url("/Resources/v.txt"), "fetched");
        EXPECT_TRUE(Calls().empty());
    });
    EXPECT_EQ(Calls(), Trace{"fetched " + path + " 1"});
    EXPECT_EQ(readFile(path), "2.0.1");

    LogOfTask([&] { update->DownLoadFile_thread(path, server.url("/Resources/v.txt"), ""); });
    EXPECT_TRUE(Calls().empty());

    std::string log = LogOfTask(
        [&] { update->DownLoadFile_thread(path, server.url("/Resources/none"), "fetched"); });
    EXPECT_EQ(ErrorCodesOf(log), (std::vector<int>{0, 3})) << log;
    EXPECT_EQ(Calls(), (Trace{"update_re_check", "update_re_check"}));
    EXPECT_EQ(readFile(path), "2.0.1");
    // The single-file task hands the handle back: another task may follow.
    log = LogOfTask([&] { update->DownloadFilelist({"v.txt"}, server.url("/"), Root()); });
    EXPECT_TRUE(ErrorCodesOf(log).empty()) << log;
}

// While a task runs, a second one on the same object is refused with a
// line and error 3, and the first goes on undisturbed.
TEST_F(UpdateTaskTest, SecondTaskWhileOneRunsIsRefused) {
    mobrel_test::Gate gate;
    HttpTestServer server([&](const HttpTestRequest& request) {
        gate.Wait();
        return mobrel_test::ServeUpdateFile({{"a.txt", "a"}}, Ranges::Honoured, request);
    });
    std::string log = LogOfTask([&] {
        update->DownloadFilelist({"a.txt"}, server.url("/"), Root(), "list_done");
        gate.WaitUntilReached();
        update->DownLoadFile_thread(Root() + "b.txt", server.url("/Resources/a.txt"), "fetched");
        update->DownloadFilelist({"a.txt"}, server.url("/"), Root(), "list_done");
        EXPECT_FALSE(update->download(Root() + "c.txt", server.url("/Resources/a.txt")));
        gate.Open();
    });
    EXPECT_NE(log.find("DownLoadFile_thread refused: a task is running"), std::string::npos) << log;
    EXPECT_NE(log.find("DownloadFilelist refused: a task is running"), std::string::npos) << log;
    EXPECT_EQ(ErrorCodesOf(log), (std::vector<int>{3, 3, 0})) << log;
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(Calls(), (Trace{"update_re_check", "update_re_check", "update_re_check",
                              "list_done " + Root() + " 1"}));
}

// A notification for a CUpdate destroyed meanwhile never runs; its task
// ends on its own.
TEST_F(UpdateTaskTest, NotificationsOfADestroyedUpdateAreDropped) {
    mobrel_test::Gate gate;
    HttpTestServer server([&](const HttpTestRequest& request) {
        gate.Wait();
        return mobrel_test::ServeUpdateFile({{"a.txt", "a"}}, Ranges::Honoured, request);
    });
    update->DownLoadFile_thread(Root() + "a.txt", server.url("/Resources/a.txt"), "fetched");
    gate.WaitUntilReached();
    update.reset();
    gate.Open();
    WaitForTasks();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(readFile(Root() + "a.txt"), "a");
}

// A partial file left by a broken transfer is continued by the next try,
// whatever the server makes of the range request: honoured (206), ignored
// (200: restart from zero) or refused because the partial file is already
// whole (416: fetched again).
TEST_F(UpdateTaskTest, PartialFileIsResumedOrRestarted) {
    const std::string file = PatternBytes(200000, 3);
    struct Case {
        const char* name;
        size_t partialBytes;
        Ranges ranges;
        std::string range;
    };
    const Case cases[] = {
        {"honoured", 70000, Ranges::Honoured, "bytes=70000-"},
        {"ignored", 70000, Ranges::Ignored, "bytes=70000-"},
        {"whole already", 200000, Ranges::Honoured, "bytes=200000-"},
    };
    for (const Case& c : cases) {
        std::string target = Root() + c.name;
        writeFile(target, "installed");
        // The first try: the connection drops after the partial bytes.
        std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 200000\r\n\r\n";
        mobrel_test::LoopbackServer dropping([&](int client) {
            mobrel_test::answerRaw(client, head + file.substr(0, c.partialBytes));
        });
        std::string url = "http://127.0.0.1:" + std::to_string(dropping.port()) + "/f";
        std::string log = LogOfTask([&] { update->DownLoadFile_thread(target, url, "fetched"); });
        if (c.partialBytes < file.size()) {
            EXPECT_EQ(ErrorCodesOf(log), (std::vector<int>{0, 3})) << c.name << log;
            EXPECT_EQ(Calls(), (Trace{"update_re_check", "update_re_check"})) << c.name;
            EXPECT_EQ(readFile(target), "installed") << c.name;
        } else {
            // A body cut at its declared length is whole: stage the partial by hand.
            Calls();
            writeFile(target, "installed");
            writeFile(target + ".part", file);
        }
        EXPECT_EQ(readFile(target + ".part"), file.substr(0, c.partialBytes)) << c.name;

        HttpTestServer server(Serving({{"f", file}}, c.ranges));
        log = LogOfTask(
            [&] { update->DownLoadFile_thread(target, server.url("/Resources/f"), "fetched"); });
        EXPECT_TRUE(ErrorCodesOf(log).empty()) << c.name << log;
        ASSERT_GE(server.requestCount(), 1u) << c.name;
        EXPECT_EQ(server.requests()[0].header("Range"), c.range) << c.name;
        EXPECT_TRUE(readFile(target) == file) << c.name;
        EXPECT_FALSE(Exists(target + ".part")) << c.name;
        EXPECT_EQ(Calls(), Trace{"fetched " + target + " 1"}) << c.name;
    }
}

// A server that stops sending is left after the low-speed time. (It sends
// no body at all: libcurl averages the speed over a few seconds, so bytes
// at the start would keep it above the limit for longer.)
TEST_F(UpdateTaskTest, StalledServerEndsByTheLowSpeedLimit) {
    mobrel_test::LoopbackServer stalling([](int client) {
        mobrel_test::readRequestHead(client);
        std::string start = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
        ::send(client, start.data(), start.size(), MSG_NOSIGNAL);
        char byte;
        while (::recv(client, &byte, 1, 0) > 0) {
        }
    });
    update->SetLowSpeedTime(1);
    std::string target = Root() + "slow.bin";
    std::string log = LogOfTask([&] {
        update->DownLoadFile_thread(
            target, "http://127.0.0.1:" + std::to_string(stalling.port()) + "/slow", "fetched");
    });
    EXPECT_EQ(ErrorCodesOf(log), (std::vector<int>{0, 3})) << log;
    EXPECT_FALSE(Exists(target));
    EXPECT_FALSE(Exists(target + ".part")); // it received nothing
}

// A file whose directory cannot be made (a plain file is in the way):
// error 1, then 3.
TEST_F(UpdateTaskTest, FileThatCannotBeCreated) {
    HttpTestServer server(Serving({{"blocker/x.txt", "x"}}));
    writeFile(Root() + "blocker", "a file, not a directory");
    std::string log =
        LogOfTask([&] { update->DownloadFilelist({"blocker/x.txt"}, server.url("/"), Root()); });
    EXPECT_EQ(ErrorCodesOf(log), (std::vector<int>{1, 3})) << log;
    EXPECT_NE(log.find("Can not create file " + Root() + "blocker/x.txt"), std::string::npos)
        << log;
    EXPECT_EQ(readFile(Root() + "blocker"), "a file, not a directory");
}

// Names from a server's list that would write outside the local root are
// refused before anything is asked or written: errors 1 then 3.
TEST_F(UpdateTaskTest, HostileListNamesAreRefused) {
    HttpTestServer server(Serving({}));
    std::filesystem::create_directories(dir.path() + "outside");
    std::filesystem::create_symlink(dir.path() + "outside", Root() + "link");
    const std::string names[] = {
        "../x",
        "/etc/x",
        "a/../../x",
        "",
        "..",
        "a/..",
        std::string(5000, 'n'),
        "link/x",
        std::string("a\0b", 3),
    };
    for (const std::string& name : names) {
        std::string log =
            LogOfTask([&] { update->DownloadFilelist({name}, server.url("/"), Root()); });
        EXPECT_EQ(ErrorCodesOf(log), (std::vector<int>{1, 3})) << name;
        EXPECT_NE(log.find("refused the list entry"), std::string::npos) << name;
        Calls();
        update->Init();
    }
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() + "outside"));
    std::vector<std::string> inDir;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        inDir.push_back(entry.path().filename().string());
    std::sort(inDir.begin(), inDir.end());
    EXPECT_EQ(inDir, (std::vector<std::string>{"game", "outside"}));
}

// Local paths and roots outside the writable directory are refused too.
TEST_F(UpdateTaskTest, LocalPathsOutsideTheWritableDirectoryAreRefused) {
    HttpTestServer server(Serving({{"a.txt", "a"}}));
    mobrel_test::TempDir elsewhere;
    std::string url = server.url("/Resources/a.txt");
    std::string log = LogOfTask([&] {
        update->DownLoadFile_thread(elsewhere.file("a.txt"), url, "fetched");
        update->DownLoadFile_thread("../a.txt", url, "fetched");
        update->DownloadFilelist({"a.txt"}, server.url("/"), elsewhere.path());
        EXPECT_FALSE(update->download(dir.path() + "x/../../a.txt", url));
    });
    EXPECT_EQ(ErrorCodesOf(log), (std::vector<int>{1, 3, 1, 3, 1, 3, 1})) << log;
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(Exists(elsewhere.file("a.txt")));

    // A relative path is taken from the writable directory.
    LogOfTask([&] { update->DownLoadFile_thread("a.txt", url, "fetched"); });
    EXPECT_EQ(readFile(dir.file("a.txt")), "a");
    Calls();
}

// A list entry with the file's SHA-256 and size: a mismatch in either is a
// failed file (0, then 3) and the installed file stays.
TEST_F(UpdateTaskTest, VerifiedEntriesMustMatchDigestAndSize) {
    const std::string bytes = PatternBytes(5000);
    const std::string digest = mobrel_test::Sha256Hex(bytes);
    const std::string wrongDigest = mobrel_test::Sha256Hex("other");
    HttpTestServer server(Serving({{"v.bin", bytes}}));
    struct Case {
        const char* name;
        std::string entry;
        bool fetched;
    };
    const Case cases[] = {
        {"matching", digest + " 5000 v.bin", true},
        {"upper-case digest", mobrel_test::UpperCase(digest) + " 5000 v.bin", true},
        {"wrong digest", wrongDigest + " 5000 v.bin", false},
        {"wrong size", digest + " 4999 v.bin", false},
        {"malformed size", digest + " 5k v.bin", false},
    };
    for (const Case& c : cases) {
        writeFile(Root() + "v.bin", "installed");
        std::string log =
            LogOfTask([&] { update->DownloadFilelist({c.entry}, server.url("/"), Root()); });
        update->Init();
        Calls();
        EXPECT_EQ(readFile(Root() + "v.bin"), c.fetched ? bytes : "installed") << c.name;
        EXPECT_EQ(ErrorCodesOf(log).empty(), c.fetched) << c.name << log;
        EXPECT_FALSE(Exists(Root() + "v.bin.part")) << c.name;
    }
}

} // namespace
