// mobrel-devserver --updates DIR: the files of DIR over HTTP under
// "Resources/", whole or as a range, and nothing outside DIR.

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/unit/devserver/AccountClient.h"
#include "tests/unit/devserver/DevServerProcess.h"

namespace {

using devserver_test::DevServerProcess;

struct Fetched {
    long status = 0;
    std::string body;
    std::string contentRange;
};

// libcurl may hand over a body in several pieces, so they are appended. Returning anything but the
// number of bytes received would make it abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// libcurl calls this once per header line, and lines of no interest must still be reported as
// consumed. The name is matched on a lowercase copy because header names ignore case, while the
// value is cut from the line as sent: "Content-Range: bytes 4-9/10" followed by CR LF gives the 12
// characters from position 15 up to the CR.
size_t collectContentRange(char* data, size_t size, size_t count, void* value) {
    std::string line(data, size * count);
    const std::string name = "content-range: ";
    std::string lower = line;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.compare(0, name.size(), name) == 0)
        *static_cast<std::string*>(value) = line.substr(name.size(), line.find('\r') - name.size());
    return size * count;
}

// The path is sent exactly as given ("../" kept).
Fetched fetch(int port, const std::string& path, const std::string& range = "") {
    Fetched fetched;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    std::string url = "http://127.0.0.1:" + std::to_string(port) + path;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    // Without this libcurl resolves "../" itself, and the server would never see the paths the
    // refusal test sends.
    curl_easy_setopt(curl.get(), CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &fetched.body);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, &collectContentRange);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &fetched.contentRange);
    if (!range.empty()) curl_easy_setopt(curl.get(), CURLOPT_RANGE, range.c_str());
    // A 404 or 416 also counts as CURLE_OK, since nothing here asks libcurl to fail on error
    // statuses.
    EXPECT_EQ(curl_easy_perform(curl.get()), CURLE_OK) << url;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &fetched.status);
    return fetched;
}

// Starts a server on files, one of two separate directories; dir holds the port file and a secret
// that must not be served. The server is declared after both, so it is destroyed before the
// directories it uses.
class UpdateServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(files.path() + "img/ui");
        mobrel_test::writeFile(files.file("img/ui/a.png"), "0123456789");
        mobrel_test::writeFile(dir.file("secret"), "outside");
        // The link's name lies inside the served directory but its target does not, so a check of
        // the path text alone would let it through.
        std::filesystem::create_symlink(dir.file("secret"), files.file("link"));
        server = std::make_unique<DevServerProcess>(std::vector<std::string>{
            "--updates", files.path(), "--http-port-file", dir.file("http-port")});
        // Waiting for the port file also holds back the first request until the server has
        // published its port.
        port = std::stoi(DevServerProcess::waitForFile(dir.file("http-port")));
    }

    mobrel_test::TempDir dir;
    mobrel_test::TempDir files;
    std::unique_ptr<DevServerProcess> server;
    int port = 0;
};

TEST_F(UpdateServerTest, ServesFilesWholeOrAsARange) {
    Fetched whole = fetch(port, "/Resources/img/ui/a.png");
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body, "0123456789");

    struct Case {
        const char* range;
        long status;
        const char* body;
        const char* contentRange;
    };
    // The file has offsets 0 to 9: an end past it is cut to 9, and a start at 10 has no byte to
    // give, hence 416 with the size alone.
    const Case cases[] = {
        {"4-", 206, "456789", "bytes 4-9/10"},
        {"2-5", 206, "2345", "bytes 2-5/10"},
        {"8-100", 206, "89", "bytes 8-9/10"},
        {"10-", 416, "", "bytes */10"},
        // Forms the server does not take are answered with the whole file.
        {"-3", 200, "0123456789", ""},
        {"1-2,5-6", 200, "0123456789", ""},
    };
    for (const Case& c : cases) {
        Fetched part = fetch(port, "/Resources/img/ui/a.png", c.range);
        EXPECT_EQ(part.status, c.status) << c.range;
        EXPECT_EQ(part.body, c.body) << c.range;
        EXPECT_EQ(part.contentRange, c.contentRange) << c.range;
    }
}

// Nothing outside the directory, and no directory listings.
TEST_F(UpdateServerTest, RefusesPathsOutsideTheDirectory) {
    const char* paths[] = {
        "/Resources/../secret", "/Resources/img/../../secret", "/Resources/link",
        "/Resources/img",       "/Resources/missing.png",      "/Resources/",
        "/img/ui/a.png",
    };
    for (const char* path : paths) {
        Fetched fetched = fetch(port, path);
        EXPECT_EQ(fetched.status, 404) << path;
        EXPECT_EQ(fetched.body.find("outside"), std::string::npos) << path;
    }
}

// With the account server, both share its one HTTP port.
TEST_F(UpdateServerTest, SharesThePortOfTheAccountServer) {
    // A second process beside the fixture's own server, with a port of its own.
    devserver_test::AccountServerProcess both(dir, dir.file("data"), {"--updates", files.path()});
    int shared = both.accountPort();
    ASSERT_NE(shared, 0);
    EXPECT_EQ(fetch(shared, "/Resources/img/ui/a.png").body, "0123456789");
    devserver_test::AccountClient accounts(shared);
    devserver_test::Answer answer = accounts.get(devserver_test::logonQuery("reg", "shared", "pw"));
    EXPECT_EQ(answer.errorcode(), 1) << answer.body;
    EXPECT_NE(both.out().find("update server on 127.0.0.1:" + std::to_string(shared)),
              std::string::npos)
        << both.out();
}

// Has a suite name of its own because GoogleTest does not allow TEST and TEST_F under one name,
// and the fixture would start a server this test has no use for.
TEST(UpdateServer, MissingDirectoryStopsTheStart) {
    mobrel_test::TempDir dir;
    DevServerProcess server({"--updates", dir.file("none")});
    EXPECT_EQ(server.waitExit(), 1);
    EXPECT_NE(server.err().find("the update directory " + dir.file("none") + " is not a directory"),
              std::string::npos)
        << server.err();
}

} // namespace
