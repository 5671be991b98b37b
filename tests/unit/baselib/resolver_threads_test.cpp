#include "BaseLib/SockUtility.h"
#include "BaseLib/VQClock.h"
#include "BaseLib/VQXSockAndroidImp.h"

#include "LogSink.h"
#include "tests/support/LoopbackListener.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <unistd.h>

#include "tests/unit/baselib/FrozenClockTest.h"
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace VQBaseLib;
using baselib_test::LoggedLine;

namespace {

const std::string kRunning = "The gethostbyname thread is running.";

// Every test starts on a fresh frozen clock far past the previous test's lookups, holds one
// socket so the resolver cache lives for the test, and empties the cache by dropping it.
class Resolver : public baselib_test::FrozenClockTest {
protected:
    void SetUp() override {
        FrozenClockTest::SetUp();
        keeper = std::make_unique<VQXSockAndroidImp>();
    }
    void TearDown() override {
        keeper.reset();
        FrozenClockTest::TearDown();
    }

    // Queries until the lookup thread has delivered; the clock stands still meanwhile.
    const hostent* resolved(const char* name) {
        for (int attempt = 0; attempt < 20000; ++attempt) {
            if (const hostent* entry = SockUtility::GetHostByName(name)) return entry;
            usleep(100);
        }
        ADD_FAILURE() << name << " was not resolved";
        return nullptr;
    }

    // Resolves name as the next lookup: moves the clock past the spacing first.
    const hostent* resolvedNext(const char* name) {
        VQ_API_TEST_ADVANCE_TIME(SockUtility::kLookupSpacingMs);
        return resolved(name);
    }

    std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const LoggedLine& line : sink.take())
            texts.push_back(line.message);
        return texts;
    }

    int count(const std::string& message) {
        std::vector<std::string> texts = messages();
        return static_cast<int>(std::count(texts.begin(), texts.end(), message));
    }

    // The senders of the lines logged with message.
    std::vector<std::string> sendersOf(const std::string& message) {
        std::vector<std::string> senders;
        for (const LoggedLine& line : sink.take())
            if (line.message == message) senders.push_back(line.sender);
        return senders;
    }

    std::unique_ptr<VQXSockAndroidImp> keeper;
};

std::string dotted(const hostent* entry) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, entry->h_addr_list[0], text, sizeof text);
    return text;
}

} // namespace

// The first query starts one lookup, logged by GetHostByName itself, and answers null; once it
// finished, the cached entry holds the name, one 4-byte address and nothing else.
TEST_F(Resolver, FirstQueryStartsLookupThenCacheAnswers) {
    EXPECT_EQ(nullptr, SockUtility::GetHostByName("127.0.0.2"));
    std::vector<std::string> senders = sendersOf("start get server:127.0.0.2.");
    ASSERT_EQ(1u, senders.size());
    EXPECT_EQ(0u, senders[0].rfind("GetHostByName[LINE:", 0)) << senders[0];
    const hostent* entry = resolved("127.0.0.2");
    ASSERT_NE(nullptr, entry);
    EXPECT_STREQ("127.0.0.2", entry->h_name);
    EXPECT_EQ(nullptr, entry->h_aliases[0]);
    EXPECT_EQ(0, entry->h_addrtype);
    EXPECT_EQ(4, entry->h_length);
    EXPECT_EQ("127.0.0.2", dotted(entry));
    EXPECT_EQ(nullptr, entry->h_addr_list[1]);
    EXPECT_EQ(0, count("start get server:127.0.0.2."));
    EXPECT_EQ(entry, SockUtility::GetHostByName("127.0.0.2"));
}

// A null name or one longer than 1024 characters is refused without a lookup.
TEST_F(Resolver, InvalidNamesAreRefused) {
    std::string tooLong(SockUtility::kMaxNameLength + 1, 'a');
    const char* names[] = {nullptr, tooLong.c_str()};
    for (const char* name : names)
        EXPECT_EQ(nullptr, SockUtility::GetHostByName(name));
    int refused = 0;
    for (const LoggedLine& line : sink.take()) {
        refused += line.message.rfind("server name invalid:", 0) == 0 ? 1 : 0;
        EXPECT_EQ(std::string::npos, line.message.find("start get server")) << line.message;
    }
    EXPECT_EQ(2, refused);
}

// After a lookup started, the next one waits for the full 2000 ms.
TEST_F(Resolver, LookupsAreSpacedByTwoSeconds) {
    ASSERT_NE(nullptr, resolved("127.0.0.3"));
    VQ_API_TEST_ADVANCE_TIME(1000);
    EXPECT_EQ(nullptr, SockUtility::GetHostByName("127.0.0.4"));
    VQ_API_TEST_ADVANCE_TIME(999);
    EXPECT_EQ(nullptr, SockUtility::GetHostByName("127.0.0.4"));
    EXPECT_EQ(0, count("start get server:127.0.0.4."));
    VQ_API_TEST_ADVANCE_TIME(1);
    EXPECT_EQ(nullptr, SockUtility::GetHostByName("127.0.0.4"));
    EXPECT_EQ(1, count("start get server:127.0.0.4."));
    EXPECT_NE(nullptr, resolved("127.0.0.4"));
}

// With all ten cache places taken, further names still resolve, so a waiting connect ends; the
// cached names keep their entries.
TEST_F(Resolver, FullCacheStillAnswersNewNames) {
    std::vector<std::string> names;
    for (int i = 1; i <= SockUtility::kCacheSize + 2; ++i)
        names.push_back("127.0.0." + std::to_string(i));
    std::vector<const hostent*> entries;
    for (const std::string& name : names) {
        const hostent* entry = resolvedNext(name.c_str());
        ASSERT_NE(nullptr, entry) << name;
        EXPECT_EQ(name, dotted(entry));
        entries.push_back(entry);
    }
    for (int i = 0; i < SockUtility::kCacheSize; ++i)
        EXPECT_EQ(entries[i], SockUtility::GetHostByName(names[i].c_str())) << names[i];
}

// Dropping the last socket empties the cache: the next query for a known name looks it up again.
TEST_F(Resolver, LastSocketGoneEmptiesCache) {
    ASSERT_NE(nullptr, resolved("127.0.0.5"));
    keeper = std::make_unique<VQXSockAndroidImp>();
    EXPECT_NE(nullptr, SockUtility::GetHostByName("127.0.0.5"));
    keeper.reset();
    keeper = std::make_unique<VQXSockAndroidImp>();
    VQ_API_TEST_ADVANCE_TIME(SockUtility::kLookupSpacingMs);
    sink.take();
    EXPECT_EQ(nullptr, SockUtility::GetHostByName("127.0.0.5"));
    EXPECT_EQ(1, count("start get server:127.0.0.5."));
    EXPECT_NE(nullptr, resolved("127.0.0.5"));
}

// A name resolved through the resolver thread connects to the listener behind it; the step that
// connects reports it, later steps do nothing.
TEST_F(Resolver, ConnectByNameReachesListener) {
    mobrel_test::LoopbackListener listener;
    unsigned short port = static_cast<unsigned short>(listener.port());
    VQXSockAndroidImp sock;
    ASSERT_EQ(1, sock.CreateSocket(VQXSockImp::kKindTcp));
    int reported = 0;
    for (int step = 0; step < 20000 && sock.GetConnectState() < VQXSockImp::kConnected; ++step) {
        reported += sock.ConnectByName("localhost", port) != 0 ? 1 : 0;
        usleep(100);
    }
    EXPECT_EQ(VQXSockImp::kConnected, sock.GetConnectState());
    EXPECT_EQ(1, reported);
    EXPECT_EQ(0, sock.ConnectByName("localhost", port));

    bool started = false;
    for (const LoggedLine& line : sink.take()) {
        if (line.message == "start connect to localhost[127.0.0.1]:" + std::to_string(port) + ".") {
            started = true;
            EXPECT_EQ(0u, line.sender.find("ConnectByName[LINE:")) << line.sender;
        }
    }
    EXPECT_TRUE(started);
}

// A name that does not resolve keeps the resolver busy and the connect waiting for 9999 ms after
// the lookup started; then the connect fails and frees the resolver for the next lookup.
TEST_F(Resolver, UnresolvableNameTimesOut) {
    VQXSockAndroidImp sock;
    ASSERT_EQ(1, sock.CreateSocket(VQXSockImp::kKindTcp));
    EXPECT_EQ(0, sock.ConnectByName("no-such-host.invalid", 80));
    EXPECT_EQ(1, count("Waiting..."));
    VQ_API_TEST_ADVANCE_TIME(9999);
    EXPECT_EQ(0, sock.ConnectByName("no-such-host.invalid", 80));
    EXPECT_EQ(VQXSockImp::kConnectNotStarted, sock.GetConnectState());
    EXPECT_EQ((std::vector<std::string>{kRunning, "Waiting..."}), messages());
    VQ_API_TEST_ADVANCE_TIME(1);
    EXPECT_EQ(0, sock.ConnectByName("no-such-host.invalid", 80));
    EXPECT_EQ(VQXSockImp::kConnectFailed, sock.GetConnectState());
    EXPECT_EQ(-1, sock.GetSocket());
    EXPECT_EQ(1, count("Time out."));

    EXPECT_NE(nullptr, resolved("127.0.0.6"));
}
