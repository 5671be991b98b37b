/*
 * Drives proxy hops against a real listener on the loopback interface and checks the events, log
 * lines and return values they produce. A hop only makes progress when Update is called, so the
 * tests call it in a loop until the recorder has seen the expected event. The recorder stores
 * copies of events, and the fixture's peer is the server end of the connection. The last tests
 * need no socket and check that settings and events copy everything they link to.
 */
#include "BaseLib/VQClock.h"
#include "BaseLib/VQXProxy.h"
#include "BaseLib/VQXProxyEvent.h"
#include "BaseLib/VQXProxyEventReceiveData.h"
#include "BaseLib/VQXProxyNone.h"
#include "BaseLib/VQXSessionTcp.h"

#include "LogSink.h"
#include "SessionDriver.h"
#include "tests/support/LoopbackListener.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include "tests/unit/baselib/FrozenClockTest.h"
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace VQBaseLib;
using baselib_test::drain;
using baselib_test::stepUntil;
using mobrel_test::LoopbackListener;

namespace {

// Kinds of proxy server the settings can name; none has a hop.
constexpr auto kHttpProxy = static_cast<ProxyType>(1);
constexpr auto kSocksProxy = static_cast<ProxyType>(2);

// A copy of one event, so that checks can run after the dispatch is over. data stays empty unless
// bytes were received, and causeType is -1 when there is no cause, a value outside the types 0-5
// listened to.
struct ProxyRecord {
    int type;
    std::string message;
    int errorCode;
    std::string data;
    int causeType;
};

// Keeps every proxy event a hop dispatches.
class ProxyRecorder {
public:
    // The delegates point back to this recorder, so it has to outlive the hop's last dispatch. The
    // tests keep their hops as locals, which are destroyed before the fixture that holds the
    // recorder.
    void listenTo(VQXProxy& hop) {
        for (int type = 0; type <= 5; ++type)
            hop.AddListener(type, new Delegate(this, &ProxyRecorder::onEvent));
    }
    int count(int type) const {
        int found = 0;
        for (const ProxyRecord& record : events)
            found += record.type == type ? 1 : 0;
        return found;
    }
    std::vector<ProxyRecord> events;

private:
    void onEvent(NetEventDispatcher&, VQXEvent& event) {
        auto& proxyEvent = static_cast<VQXProxyEvent&>(event);
        std::string data;
        if (event.GetType() == PROXY_EVENT_DATA_RECEIVED) {
            auto& received = static_cast<VQXProxyEventReceiveData&>(event);
            // Reads one byte past the reported size: the buffer must hold a terminating zero that
            // the size does not count.
            EXPECT_EQ('\0', received.GetData()[received.GetSize()]);
            data.assign(received.GetData(), static_cast<size_t>(received.GetSize()));
        }
        const VQXProxyEvent* cause = proxyEvent.NextLeventProxyEvent();
        events.push_back({event.GetType(), proxyEvent.ErrorMessage(), proxyEvent.SocketErrorCode(),
                          data, cause == nullptr ? -1 : cause->GetType()});
    }
};

// A hop towards a proxy server that relays everything to its next hop: enough to run the
// chain's own wiring against a real server.
class RelayHop : public VQXProxy {
public:
    using VQXProxy::VQXProxy;
    // Both overrides go straight to m_next, so they may only be called on a hop that has a next
    // one.
    SendResult BeginSend(const char* data, unsigned int len) override {
        return m_next->BeginSend(data, len);
    }
    int BeginDisconnect() override { return m_next->BeginDisconnect(); }
};

class Proxy : public baselib_test::FrozenClockTest {
protected:
    void TearDown() override {
        // A test that closes peer itself sets it to -1 or stores a new socket in it, so that the
        // same descriptor is not closed twice.
        if (peer >= 0) close(peer);
        FrozenClockTest::TearDown();
    }

    // Listeners are attached before the hop is handed out, so the first connect is already
    // recorded. This relies on the process-wide socket settings being unset, since a proxy kind
    // there makes the factory return null.
    std::unique_ptr<VQXProxy> direct(int port) {
        std::unique_ptr<VQXProxy> hop(VQXProxy::GetSocketProxy("127.0.0.1", port, false));
        recorder.listenTo(*hop);
        return hop;
    }

    // BeginConnect, then updates until the hop reports the connection; peer is the server side.
    void connect(VQXProxy& hop) {
        // Counts are cumulative over the whole test, so success is an increase, not a fixed
        // number.
        int before = recorder.count(PROXY_EVENT_CONNECTED);
        ASSERT_EQ(1, hop.BeginConnect());
        ASSERT_TRUE(stepUntil([&] { hop.Update(); },
                              [&] { return recorder.count(PROXY_EVENT_CONNECTED) > before; }));
        // Accepting this late works because the system completes the connection in the listen
        // queue. If an assertion above fails, only this helper returns: peer keeps its old value
        // and the test goes on.
        peer = listener.acceptOne();
    }

    // Compares whole messages. Taking the lines empties the sink, so a second call sees only newer
    // ones, and the returned pointer is valid only until that call replaces lines.
    const baselib_test::LoggedLine* logged(const std::string& message) {
        lines = sink.take();
        for (const baselib_test::LoggedLine& line : lines)
            if (line.message == message) return &line;
        return nullptr;
    }

    std::vector<baselib_test::LoggedLine> lines;
    LoopbackListener listener;
    ProxyRecorder recorder;
    int peer = -1;
};

} // namespace

// Only the direct hop exists: any proxy kind in the process-wide settings gives no hop.
TEST_F(Proxy, FactoryGivesTheDirectHopOnly) {
    std::unique_ptr<VQXProxy> hop(VQXProxy::GetSocketProxy("example.org", 7000, false));
    ASSERT_NE(nullptr, dynamic_cast<VQXProxyNone*>(hop.get()));
    EXPECT_EQ("No proxy", hop->GetProxyInfo());
    EXPECT_EQ("[example.org:7000]", hop->GetConnectInfo());
    Proxy_Property socks("10.0.0.1", 1080, kSocksProxy, "user", "secret");
    VQXProxy::SetSocketProxy(socks);
    VQXProxy::SetHttpProxy(Proxy_Property(nullptr, 0, PROXY_TYPE_NONE, nullptr, nullptr));
    EXPECT_EQ(nullptr, VQXProxy::GetSocketProxy("example.org", 7000, false));
    // The HTTP settings are separate: they name no proxy, so a hop is made although the socket
    // settings still name one.
    std::unique_ptr<VQXProxy> http(VQXProxy::GetHttpProxy("example.org", 80, false));
    EXPECT_NE(nullptr, http);
    // The settings outlive this test. Left in place, they would make direct() receive a null hop
    // in later tests of the same process.
    delete VQXProxy::g_socketProperty;
    VQXProxy::g_socketProperty = nullptr;
    delete VQXProxy::g_httpProperty;
    VQXProxy::g_httpProperty = nullptr;
}

TEST_F(Proxy, SendWithoutSessionIsDropped) {
    auto hop = direct(listener.port());
    EXPECT_EQ(SEND_NO_SESSION, hop->BeginSend("0123456789", 10));
    const baselib_test::LoggedLine* line = logged("Session is NULL.");
    ASSERT_NE(nullptr, line);
    EXPECT_EQ(kLogNotable, line->level);
    // Update without a session still returns 1, and it dispatches nothing.
    EXPECT_EQ(1, hop->Update());
    EXPECT_TRUE(recorder.events.empty());
}

// A stopped session would never write a block (it clears its queue when it starts again): after
// BeginDisconnect, and after a refused connect both while it fails and once it is Idle, the hop
// drops the block as if it had no session.
TEST_F(Proxy, SendToAStoppedSessionIsDropped) {
    auto hop = direct(listener.port());
    connect(*hop);
    EXPECT_EQ(SEND_QUEUED, hop->BeginSend("live", 4));
    hop->BeginDisconnect();
    EXPECT_EQ(SEND_NO_SESSION, hop->BeginSend("stopped", 7));
    EXPECT_NE(nullptr, logged("Session is NULL."));

    auto refused = direct(mobrel_test::unusedPort());
    // Starting the connect succeeds even on an unused port; the refusal only shows up during later
    // updates.
    ASSERT_EQ(1, refused->BeginConnect());
    EXPECT_EQ(SEND_QUEUED, refused->BeginSend("connecting", 10));
    ASSERT_TRUE(stepUntil([&] { refused->Update(); },
                          [&] { return recorder.count(PROXY_EVENT_CONNECT_FAILED) == 1; }));
    // The failure event has just been dispatched and the session is not yet checked for Idle; the
    // next Update takes it there.
    EXPECT_EQ(SEND_NO_SESSION, refused->BeginSend("failed", 6));
    refused->Update();
    EXPECT_EQ(SESSION_STATE_IDLE,
              static_cast<VQXProxyNone*>(refused.get())->GetSession()->GetState());
    EXPECT_EQ(SEND_NO_SESSION, refused->BeginSend("idle", 4));
    // Covers the 10 bytes accepted while connecting as well as the two dropped blocks: nothing
    // remains counted.
    EXPECT_EQ(0u, static_cast<VQXProxyNone*>(refused.get())->GetSession()->GetQueuedBytes());
}

// Bytes queued right after BeginConnect go out once connected, then a data-sent event.
TEST_F(Proxy, SendBeforeConnectedIsWrittenAfterTheConnect) {
    auto hop = direct(listener.port());
    ASSERT_EQ(1, hop->BeginConnect());
    EXPECT_EQ(SEND_QUEUED, hop->BeginSend("0123456789", 10));
    std::string got;
    ASSERT_TRUE(stepUntil([&] { hop->Update(); },
                          [&] { return recorder.count(PROXY_EVENT_DATA_SENT) == 1; }));
    EXPECT_TRUE(hop->IsConnected());
    // Exactly two events in this order, so the data-sent event cannot come before the connection.
    ASSERT_EQ(2u, recorder.events.size());
    EXPECT_EQ(PROXY_EVENT_CONNECTED, recorder.events[0].type);
    EXPECT_EQ("VQXProxyNone::OnTcpSendComplete", recorder.events[1].message);
    peer = listener.acceptOne();
    // TCP may deliver the 10 bytes in pieces, so they are collected over several steps.
    ASSERT_TRUE(stepUntil([&] { got += drain(peer); }, [&] { return got.size() == 10; }));
    EXPECT_EQ("0123456789", got);
}

TEST_F(Proxy, ReceivedBytesArriveZeroTerminated) {
    auto hop = direct(listener.port());
    connect(*hop);
    // No zero is sent here; the recorder checks that the receiving side adds one.
    ASSERT_EQ(3, send(peer, "abc", 3, 0));
    ASSERT_TRUE(stepUntil([&] { hop->Update(); },
                          [&] { return recorder.count(PROXY_EVENT_DATA_RECEIVED) == 1; }));
    EXPECT_EQ("abc", recorder.events.back().data);
}

// The peer's close and a refused connect both reach the owner with their messages.
TEST_F(Proxy, FailuresArriveWithTheirMessages) {
    auto hop = direct(listener.port());
    connect(*hop);
    close(peer);
    peer = -1;
    ASSERT_TRUE(stepUntil([&] { hop->Update(); },
                          [&] { return recorder.count(PROXY_EVENT_DISCONNECTED) == 1; }));
    EXPECT_EQ("VQXProxyNone::OnDisconnect", recorder.events.back().message);
    EXPECT_FALSE(hop->IsConnected());

    // The second hop reports to the same recorder, but connect failures are counted by type and
    // none has happened so far.
    auto refused = direct(mobrel_test::unusedPort());
    ASSERT_EQ(1, refused->BeginConnect());
    ASSERT_TRUE(stepUntil([&] { refused->Update(); },
                          [&] { return recorder.count(PROXY_EVENT_CONNECT_FAILED) == 1; }));
    EXPECT_EQ("VQXProxyNone::OnSocketIoError", recorder.events.back().message);
}

// BeginDisconnect then BeginConnect reuses the session: Idle, Init, connected again.
TEST_F(Proxy, ReconnectReusesTheSession) {
    auto hop = direct(listener.port());
    connect(*hop);
    auto* none = static_cast<VQXProxyNone*>(hop.get());
    VQXSessionTcp* session = none->GetSession();
    EXPECT_EQ(0, hop->BeginDisconnect());
    // Idle is reached inside BeginDisconnect, without an Update in between.
    EXPECT_EQ(SESSION_STATE_IDLE, session->GetState());
    close(peer);
    ASSERT_EQ(1, hop->BeginConnect());
    EXPECT_EQ(SESSION_STATE_INIT, session->GetState());
    // The first connection already counted as one, so the reconnect is the second.
    ASSERT_TRUE(stepUntil([&] { hop->Update(); },
                          [&] { return recorder.count(PROXY_EVENT_CONNECTED) == 2; }));
    EXPECT_EQ(session, none->GetSession());
    peer = listener.acceptOne();
    EXPECT_EQ(SEND_QUEUED, hop->BeginSend("again", 5));
    std::string got;
    ASSERT_TRUE(stepUntil(
        [&] {
            // Updating and draining share a step because the hop writes only while it is updated,
            // and the bytes can be read only after that.
            hop->Update();
            got += drain(peer);
        },
        [&] { return got.size() == 5; }));
    EXPECT_EQ("again", got);
}

// A target that cannot be connected to keeps no session, so every later try is refused too.
TEST_F(Proxy, UnusableTargetRefusesConnect) {
    // Two unusable targets: no host with port 7000, and a valid host with port 0.
    for (const char* host : {static_cast<const char*>(nullptr), "127.0.0.1"}) {
        std::unique_ptr<VQXProxy> hop(
            VQXProxy::GetProxy(host, host == nullptr ? 7000 : 0, nullptr, false));
        EXPECT_EQ(0, hop->BeginConnect());
        // The repeat shows that the first refusal left nothing behind that a second try could
        // mistake for a session.
        EXPECT_EQ(0, hop->BeginConnect());
        EXPECT_EQ(nullptr, static_cast<VQXProxyNone*>(hop.get())->GetSession());
    }
}

TEST_F(Proxy, OversizedSendIsDropped) {
    auto hop = direct(listener.port());
    connect(*hop);
    // One byte over the limit, the smallest size that must be refused.
    std::string big(VQXProxyNone::kMaxSend + 1, 'b');
    EXPECT_EQ(SEND_TOO_LONG, hop->BeginSend(big.data(), static_cast<unsigned>(big.size())));
    // The absence of an event cannot be waited for, so a fixed number of updates gives a wrongly
    // queued block the chance to go out.
    for (int step = 0; step < 20; ++step)
        hop->Update();
    EXPECT_EQ(0, recorder.count(PROXY_EVENT_DATA_SENT));
    EXPECT_EQ("", drain(peer));
}

// A proxy hop reaches the target through its next hop; failures come up wrapped, with the
// lower hop's event as their cause and the proxy's address in front of its message.
TEST_F(Proxy, ChainRelaysThroughTheNextHop) {
    Proxy_Property settings(Proxy_Property::kSameAsRemote, static_cast<uint16_t>(listener.port()),
                            kHttpProxy, "user", "secret");
    RelayHop relay("127.0.0.1", 7000, &settings, false);
    EXPECT_EQ("[127.0.0.1:" + std::to_string(listener.port()) + "]", relay.GetProxyInfo());
    EXPECT_EQ("user", relay.GetProxyUsername());
    EXPECT_EQ("secret", relay.GetProxyPassword());
    recorder.listenTo(relay);
    connect(relay);
    EXPECT_TRUE(relay.IsConnected());
    close(peer);
    peer = -1;
    ASSERT_TRUE(stepUntil([&] { relay.Update(); },
                          [&] { return recorder.count(PROXY_EVENT_DISCONNECTED) == 1; }));
    EXPECT_EQ(relay.GetProxyInfo() + "VQXProxyNone::OnDisconnect", recorder.events.back().message);
    EXPECT_EQ(PROXY_EVENT_DISCONNECTED, recorder.events.back().causeType);
    EXPECT_FALSE(relay.IsConnected());
}

TEST_F(Proxy, HopWithoutNextRefusesConnect) {
    RelayHop lonely("127.0.0.1", 7000, nullptr, false);
    EXPECT_EQ(0, lonely.BeginConnect());
    EXPECT_NE(nullptr, logged("You need set nextproxy for tcp/ip\n"));
}

TEST(ProxySettings, CopiesOwnTheirChain) {
    Proxy_Property first("a.example", 1, kHttpProxy, "u", "p");
    first.SetNextProxy(Proxy_Property("b.example", 2, kSocksProxy, nullptr, nullptr));
    // Extends the link held by first, since the temporary passed above is already gone.
    first.next->SetNextProxy(Proxy_Property("c.example", 3, PROXY_TYPE_NONE, nullptr, nullptr));
    Proxy_Property copy;
    copy = first;
    // Clearing the source before reading the copy shows that the copy shares no link or string
    // with it. The levels 1 and 2 below show that each link lies one deeper than the one before.
    first.Clear();
    ASSERT_NE(nullptr, copy.next);
    ASSERT_NE(nullptr, copy.next->next);
    EXPECT_STREQ("b.example", copy.next->host);
    EXPECT_EQ(1, copy.next->level);
    EXPECT_EQ(2, copy.next->next->level);
    EXPECT_EQ(nullptr, first.host);
    EXPECT_EQ(nullptr, first.next);
}

TEST(ProxyEvents, CopiesCarryTheirCauses) {
    VQXProxyEventReceiveData cause("xyz", 3);
    cause.SetErrorMessage("low");
    VQXProxyEvent event(PROXY_EVENT_DISCONNECTED);
    // An unset message reads as an empty string and not as null, which lets the recorder store it
    // in a std::string.
    EXPECT_STREQ("", event.ErrorMessage());
    event.SetNextProxyEvent(&cause);
    event.SetSocketErrorCode(104);
    VQXProxyEvent copy(PROXY_EVENT_CONNECT_FAILED);
    copy = event;
    // Dropping the original's cause must not affect the copy, which needs a cause of its own.
    event.SetNextProxyEvent(nullptr);
    EXPECT_EQ(104, copy.SocketErrorCode());
    // The cast succeeds only if the cause was copied as its derived type; a copy cut down to the
    // base class would lose the received bytes.
    auto* kept = dynamic_cast<const VQXProxyEventReceiveData*>(copy.NextLeventProxyEvent());
    ASSERT_NE(nullptr, kept);
    EXPECT_STREQ("xyz", kept->GetData());
    EXPECT_STREQ("low", kept->ErrorMessage());
    // A zero or negative length gives null data and size 0, so the size has to be checked before
    // the data is read.
    for (int len : {0, -1}) {
        VQXProxyEventReceiveData empty("abc", len);
        EXPECT_EQ(nullptr, empty.GetData());
        EXPECT_EQ(0, empty.GetSize());
    }
}
