#include "Classes/network/CNetWork.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "BaseLib/Log.h"
#include "BaseLib/LogEvent.h"
#include "BaseLib/VQXSession.h"
#include "Classes/CMsg.h"
#include "Classes/lua/lua_mobrel_auto.h"
#include "Classes/network/CNetWorkBaseEvent.h"
#include "Classes/network/sNetWork.h"
#include "tests/support/LoopbackListener.h"
#include "tests/support/WireBytes.h"
#include "tests/support/ZlibStreams.h"
#include "tests/unit/classes/ClassesTesting.h"

namespace {

using mobrel_test::be16;
using mobrel_test::frame;
using mobrel_test::LoopbackListener;
using mobrel_test::StdoutOf;
using CallList = std::vector<std::string>;

// Each delivered message is noted with its size and mode.
const char kMessageRecorder[] = R"(
function PressNetWorkMsg()
    local msg = sNetWork:GetMsgInterface()
    note('msg ' .. msg:GetSize() .. ' mode ' .. msg:GetMode())
end
)";

// The zero timeout makes this a check that does not wait. A listening socket counts as readable
// when a connection waits to be accepted, and a closed peer makes a socket readable too, so the
// result of recv() still has to be looked at.
bool Readable(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return poll(&watched, 1, 0) == 1;
}

class NetWorkTest : public mobrel_test::ScriptedGlobalTest {
protected:
    void SetUp() override {
        ScriptedGlobalTest::SetUp();
        register_all_mobrel(L());
        // Whatever the registration left on the Lua stack is dropped, so each test starts with an
        // empty one.
        lua_settop(L(), 0);
        Run(kMessageRecorder);
        net = global->GetNetWork();
    }

    void TearDown() override {
        for (int fd : accepted)
            close(fd);
        ScriptedGlobalTest::TearDown();
    }

    // Runs main-loop ticks until done() holds after one (at most 10 s); the
    // number of ticks run, or -1 when done() never held.
    int TickUntil(const std::function<bool()>& done) {
        // The limit is time and not a number of ticks, because the other end is a real socket that
        // answers at its own pace.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int tick = 1; std::chrono::steady_clock::now() < deadline; ++tick) {
            global->MainLoop(0.016f);
            if (done()) return tick;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }

    // Ticks until the script saw call; the calls seen on the way, call last.
    CallList TickUntilCall(const std::string& call) {
        // Calls() hands over the calls noted since it was last asked, so they are gathered here
        // across ticks. The wait ends when the awaited call is the last one of its tick; if
        // another call follows it in the same tick, the wait goes on.
        CallList seen;
        TickUntil([&] {
            for (const std::string& each : Calls())
                seen.push_back(each);
            return !seen.empty() && seen.back() == call;
        });
        return seen;
    }

    // Connects to the listener and ticks until the script saw event 1000.
    void ConnectTo(LoopbackListener& listener) {
        ASSERT_EQ(net->SendToCreateConnection("127.0.0.1", listener.port()), 1);
        ASSERT_EQ(TickUntilCall("DequeueEvent(1000)").back(), "DequeueEvent(1000)");
        // Accepting after the connected event works because the kernel completes the handshake for
        // a listening socket before accept() is called.
        accepted.push_back(listener.acceptOne());
    }

    // ASSERT_* leaves its function without a value, so this helper has to return void. A send that
    // takes only part of the bytes counts as a failure.
    static void Write(int fd, const std::string& bytes) {
        ASSERT_EQ(send(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    }

    // Borrowed from global in SetUp, so the fixture does not delete it.
    CNetWork* net = nullptr;
    // Server ends of the connections, in the order they were accepted. TearDown closes them, so a
    // test that closes one itself must not add it here.
    std::vector<int> accepted;
};

TEST_F(NetWorkTest, SendingWithoutAConnectionIsRefusedAndLogged) {
    VQBaseLib::Log::SetLogLevel(VQBaseLib::kLogFailure);
    std::string out = StdoutOf([&] { EXPECT_EQ(net->SendReuqest("abcde", 42), 0); });
    EXPECT_NE(out.find("SendRequest error: session is NULL!!!"), std::string::npos) << out;
    EXPECT_EQ(net->GetCurrentReqOpcode(), 42); // the code is taken even so
}

TEST_F(NetWorkTest, RequestsReachTheServerAndTooLongOnesAreRefused) {
    LoopbackListener listener;
    ConnectTo(listener);
    CMsg* msg = CMsg::CreateMsgByType(12, 3);
    msg->WriteInt(258, 2);
    EXPECT_EQ(net->SendReuqest(reinterpret_cast<const char*>(msg->GetBytes()),
                               static_cast<int>(msg->GetSize()), 7),
              1);
    // Released before the first tick: the bytes that arrive later cannot depend on the message
    // still being there.
    msg->Release();
    // One byte over the limit, the smallest request that has to be refused.
    std::string tooLong(CNetWork::kMaxRequest + 1, 'x');
    std::string out = StdoutOf([&] { EXPECT_EQ(net->SendReuqest(tooLong, 0), 0); });
    EXPECT_NE(out.find("[qvr]SendRequest error: a request holds 0 to 65535 bytes, refused"),
              std::string::npos)
        << out;
    // The refused request came with code 0, and the 7 of the request before it is still current.
    EXPECT_EQ(net->GetCurrentReqOpcode(), 7);

    std::string received;
    TickUntil([&] {
        char bytes[64];
        while (Readable(accepted[0])) {
            ssize_t n = recv(accepted[0], bytes, sizeof bytes, 0);
            // A closed or failed socket is reported as ready too, and without this exit the loop
            // would spin on it.
            if (n <= 0) break;
            received.append(bytes, static_cast<size_t>(n));
        }
        // TCP may deliver the request in pieces, so the bytes are collected over ticks until all 7
        // are there.
        return received.size() >= 7;
    });
    // The first two bytes hold the length of what follows, 5, high byte first. Then come the 12
    // and 3 given to CreateMsgByType, a zero byte, and 258 written in two bytes as 01 02 (1 * 256
    // + 2). The explicit 7 is needed because the literal starts with a zero byte, which would
    // otherwise end the string at once.
    EXPECT_EQ(received, std::string("\x00\x05\x0c\x03\x00\x01\x02", 7));
}

// A request needs a connection that is connecting or connected: after a
// refused connect (1004), after disconnect() and when no connection could be
// set up (port 0) nothing would ever write it, so it is refused with the
// library's line instead of being taken and lost.
TEST_F(NetWorkTest, RequestsWithoutARunningConnectionAreRefused) {
    LoopbackListener listener;
    const struct {
        const char* name;
        std::function<void()> stop;
    } cases[] = {
        {"refused connect",
         [&] {
             ASSERT_EQ(net->SendToCreateConnection("127.0.0.1", mobrel_test::unusedPort()), 1);
             EXPECT_EQ(TickUntilCall("DequeueEvent(1004)"), CallList{"DequeueEvent(1004)"});
         }},
        {"disconnect",
         [&] {
             ConnectTo(listener);
             net->Disconnect();
         }},
        {"no connection set up",
         [&] { EXPECT_EQ(net->SendToCreateConnection("127.0.0.1", 0), 0); }},
    };
    // The cases share one connection object and run in this order, so each starts from the state
    // the one before it left.
    for (const auto& c : cases) {
        c.stop();
        VQBaseLib::Log::SetLogLevel(VQBaseLib::kLogFailure);
        std::string out = StdoutOf([&] { EXPECT_EQ(net->SendReuqest("abcde", 0), 0) << c.name; });
        // The level is raised only around the refusal, which keeps the library quiet while the
        // next case connects and disconnects.
        VQBaseLib::Log::SetLogLevel(VQBaseLib::kLogSilent);
        EXPECT_NE(out.find("SendRequest error: session is NULL!!!"), std::string::npos)
            << c.name << ": " << out;
    }
}

// A server that reads nothing: once its socket takes no more, requests fill
// the connection's send queue up to its bound and the next one is refused
// with one line, while the connection stays up. Once the server reads again,
// every request taken arrives and new ones are taken again.
TEST_F(NetWorkTest, RequestsPastAFullSendQueueAreRefusedUntilTheServerReads) {
    LoopbackListener listener;
    int small = 4096;
    // Set before connecting because accepted sockets take over the listener's buffer size. A small
    // buffer lets the kernel hold less, so the send queue fills sooner.
    setsockopt(listener.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ConnectTo(listener);
    // An empty frame is 5 bytes long, so each request has 60,005 bytes and stays below the 65,535
    // a single request may hold.
    const std::string request = frame(1, 2, std::string(60000, 'r'));
    int taken = 0, result = 1;
    std::string out = StdoutOf([&] {
        for (int tick = 0; tick < 10000 && result == 1; ++tick) {
            result = net->SendReuqest(request, 0);
            // The result is 1 or 0, so the sum counts the requests taken. The loop stops at the
            // first 0, which is why exactly one refusal line is expected.
            taken += result;
            global->MainLoop(0.016f);
        }
    });
    ASSERT_EQ(result, 0);
    const std::string refusal = "[qvr]SendRequest error: the send queue is full (at most " +
                                std::to_string(VQBaseLib::VQXSession::kMaxQueuedBytes) +
                                " bytes wait for the server), refused\n";
    EXPECT_EQ(out, refusal);
    // The bytes taken include those the sockets had already accepted before the queue began to
    // fill, so together they reach at least the queue's bound.
    EXPECT_GE(static_cast<size_t>(taken) * request.size(), VQBaseLib::VQXSession::kMaxQueuedBytes);
    EXPECT_EQ(Calls(), CallList{}) << "no connection event";

    size_t received = 0;
    TickUntil([&] {
        char bytes[65536];
        ssize_t n;
        // MSG_DONTWAIT returns to ticking once the socket is empty. A blocking recv() would stop
        // the main loop while requests are still queued on the client side.
        while ((n = recv(accepted[0], bytes, sizeof bytes, MSG_DONTWAIT)) > 0)
            received += static_cast<size_t>(n);
        return received == static_cast<size_t>(taken) * request.size();
    });
    EXPECT_EQ(received, static_cast<size_t>(taken) * request.size());
    EXPECT_EQ(net->SendReuqest(request, 0), 1);
}

// A compressed message that would inflate to 32 MiB is refused as soon as
// inflating passes the 512,000-byte message: DecodeMsg leaves the message as
// it came and the line says why.
TEST_F(NetWorkTest, DecodeMsgRefusesAStreamThatInflatesPastTheMessage) {
    // Replaces the recorder from SetUp. DecodeMsg runs before the note, so the size and mode noted
    // are the ones it left behind.
    Run(R"(
function PressNetWorkMsg()
    local msg = sNetWork:GetMsgInterface()
    sNetWork:DecodeMsg()
    note('decoded ' .. msg:GetSize() .. ' mode ' .. msg:GetMode())
end
)");
    LoopbackListener listener;
    ConnectTo(listener);
    const std::string bomb =
        mobrel_test::Deflate(std::string(32u << 20, '\0'), mobrel_test::StreamFormat::Zlib);
    // Deflate shrinks zero bytes about a thousandfold, so 32 MiB becomes some 32 KB and its length
    // fits the two-byte prefix. The 2 added to it counts the bytes 78 and 9C; 0x78 is the mode 120
    // expected below.
    const std::string wire = be16(static_cast<uint16_t>(bomb.size() + 2)) + "\x78\x9C" + bomb;
    Write(accepted[0], wire);
    const std::string decoded = "decoded " + std::to_string(wire.size()) + " mode 120";
    CallList seen;
    std::string out = StdoutOf([&] { seen = TickUntilCall(decoded); });
    // The inflated bytes would start at offset 4, which leaves 512,000 - 4 = 511,996 bytes of
    // room, the number in the log line.
    EXPECT_EQ(seen, CallList{decoded});
    EXPECT_NE(out.find("[qvr]CMsg::unzip refused: more than 511996 inflated bytes at offset 4 "
                       "pass the 512000-byte buffer"),
              std::string::npos)
        << out;
}

TEST_F(NetWorkTest, MessagesOfATickAreAllDeliveredAndTheMessageExistsOnlyDuringTheCall) {
    LoopbackListener listener;
    ConnectTo(listener);
    // Both frames go out in one write, so the receiver has to split them by their length. With 5
    // bytes around the body, the sizes are 5 + 0 = 5 and 5 + 1 = 6.
    Write(accepted[0], frame(1, 2, "") + frame(9, 1, "\x07"));
    CallList seen = TickUntilCall("msg 6 mode 9");
    EXPECT_EQ(seen, (CallList{"msg 5 mode 1", "msg 6 mode 9"}));
    EXPECT_EQ(net->GetMsgInterface(), nullptr);
}

TEST_F(NetWorkTest, ServerCloseIsEvent1005InTheTickAfterTheConnect) {
    LoopbackListener listener;
    ASSERT_EQ(net->SendToCreateConnection("127.0.0.1", listener.port()), 1);
    int connectedTick = -1, closedTick = -1;
    bool serverClosed = false, closedBeforeConnectedTick = false;
    // The tick counter lives inside the lambda and keeps its value between calls, because
    // TickUntil calls the same std::function each time. The other variables are shared by
    // reference and are read after the wait.
    TickUntil([&, tick = 0]() mutable {
        ++tick;
        for (const std::string& call : Calls()) {
            if (call == "DequeueEvent(1000)") connectedTick = tick;
            if (call == "DequeueEvent(1005)") closedTick = tick;
        }
        if (!serverClosed && Readable(listener.fd())) {
            close(listener.acceptOne());
            serverClosed = true;
            // This tick's calls were looked at just above, so a connectedTick still below 0 means
            // the server closed before the script heard of the connection.
            closedBeforeConnectedTick = connectedTick < 0;
        }
        return closedTick > 0;
    });
    ASSERT_GT(connectedTick, 0);
    ASSERT_GT(closedTick, connectedTick);
    // Only in that order is the distance known: both events are due, and one is forwarded per
    // tick. If the server closed later, the close may take more ticks to arrive, so just the order
    // is checked.
    if (closedBeforeConnectedTick) {
        EXPECT_EQ(closedTick, connectedTick + 1);
    }
}

TEST_F(NetWorkTest, ARefusedConnectIsEvent1004) {
    // The 1 only says that the attempt was started; the refusal follows as an event in a later
    // tick.
    ASSERT_EQ(net->SendToCreateConnection("127.0.0.1", mobrel_test::unusedPort()), 1);
    EXPECT_EQ(TickUntilCall("DequeueEvent(1004)"), CallList{"DequeueEvent(1004)"});
}

TEST_F(NetWorkTest, AtMostOneConnectionEventIsForwardedPerTick) {
    // Queued without a tick in between, these come out as 1000, 1004 and 1005 in the same order.
    // Each event object is gone after its round, so what is forwarded later cannot be the object
    // itself.
    for (EventType type :
         {NET_EVENT_CONNECTED, NET_EVENT_SOCKET_IO_ERROR, NET_EVENT_REMOTE_DISCONNECT}) {
        CNetWorkBaseEvent event(type);
        net->Dispatch(event);
    }
    CallList perTick;
    for (int tick = 0; tick < 4; ++tick) {
        global->MainLoop(0.016f);
        CallList calls = Calls();
        // "-" stands for a tick without a call, so the fourth entry shows that the queue is empty
        // after three ticks.
        perTick.push_back(calls.empty() ? "-" : calls.front());
        EXPECT_LE(calls.size(), 1u);
    }
    EXPECT_EQ(perTick,
              (CallList{"DequeueEvent(1000)", "DequeueEvent(1004)", "DequeueEvent(1005)", "-"}));
}

TEST_F(NetWorkTest, ConnectingAgainDiscardsQueuedEventsAndAnEmptyAddressReusesTheLastOne) {
    LoopbackListener listener;
    ConnectTo(listener);
    net->HandleDisconnect(); // as if the server had closed: 1005 queued
    // With an empty address the port argument is not used either: 0 is passed and the listener's
    // port stays. No tick has run since the 1005 was queued, so the single 1000 below shows that
    // it was dropped.
    ASSERT_EQ(net->SendToCreateConnection("", 0), 1);
    EXPECT_EQ(net->GetServerAddr(), "127.0.0.1");
    EXPECT_EQ(net->GetServerPort(), listener.port());
    EXPECT_EQ(TickUntilCall("DequeueEvent(1000)"), CallList{"DequeueEvent(1000)"});
    accepted.push_back(listener.acceptOne());
    EXPECT_GE(accepted.back(), 0);
}

TEST_F(NetWorkTest, DisconnectDropsUndeliveredMessagesEventsAndBufferedBytes) {
    // The first frame is a complete message of 5 bytes. The second announces 9 bytes after its
    // length but brings only one, so 3 of the 8 bytes stay buffered as an unfinished message.
    const std::string whole = frame(1, 1, ""), half = be16(9) + "\x01";
    net->HandleDataRecv((whole + half).data(), 8);
    CNetWorkBaseEvent event(NET_EVENT_CONNECTED);
    net->Dispatch(event);
    EXPECT_EQ(net->GetReceiveCount(), 3);
    EXPECT_EQ(net->Disconnect(), 1);
    EXPECT_EQ(net->GetReceiveCount(), 0);
    global->MainLoop(0.016f);
    EXPECT_EQ(Calls(), CallList{});
}

TEST_F(NetWorkTest, ARequestTimeoutIsEvent1003WithTheRequestCode) {
    net->SetCurrentReqOpcode(31);
    net->SetNeedRespOpcode(32);
    VQBaseLib::VQXEvent fired(-1);
    // Called by hand instead of waiting for a timer. Both codes are already 0 when it returns,
    // before the tick that forwards the event.
    net->OnRequestTimeout(*net, fired);
    EXPECT_EQ(net->GetCurrentReqOpcode(), 0);
    EXPECT_EQ(net->GetNeedRespOpcode(), 0);
    global->MainLoop(0.016f);
    EXPECT_EQ(Calls(), CallList{"DequeueEvent(1003)"});
}

TEST(NetWorkEvent, ClonesAndAssignmentsCarryEveryField) {
    CNetWorkBaseEvent event(NET_EVENT_REQUEST_TIMEOUT);
    event.SetNetCode(9);
    event.SetErrName("name");
    event.SetOriginalData("data");
    event.SetErrReason("network time out");
    std::unique_ptr<CNetWorkBaseEvent> clone(event.Clone());
    CNetWorkBaseEvent assigned(NET_EVENT_CONNECTED);
    assigned = event;
    for (const CNetWorkBaseEvent* copy : {clone.get(), &assigned}) {
        EXPECT_EQ(copy->GetNetCode(), 9);
        EXPECT_EQ(copy->GetErrName(), "name");
        EXPECT_EQ(copy->GetOriginalData(), "data");
        EXPECT_EQ(copy->GetErrReason(), "network time out");
    }
    EXPECT_EQ(clone->GetType(), NET_EVENT_REQUEST_TIMEOUT);
    // The type is the exception among the fields: a clone has the type of its source, while
    // assignment leaves the target's own type in place.
    EXPECT_EQ(assigned.GetType(), NET_EVENT_CONNECTED);
}

using NetLogLevelTest = mobrel_test::ScriptedGlobalTest;

// A level scripts set before anything made the connection survives its
// making, which silences the library by default.
TEST_F(NetLogLevelTest, ALevelSetBeforeTheConnectionExistsIsKept) {
    // Drops what the fixture set up, so that the level is set while no connection exists.
    // GetNetCode is then called only to have one made; its result is not used.
    Global::Destroy();
    std::string out = StdoutOf([] {
        sNetWork::SetNetLogLev(5);
        sNetWork::GetNetCode();
        VQ_TRACE(VQBaseLib::kLogDetail, "a detail line");
    });
    // Set back so that level 5 does not carry over into later tests.
    sNetWork::SetNetLogLev(0);
    EXPECT_NE(out.find("msg[5]:a detail line"), std::string::npos) << out;
}

TEST(NetWorkLog, LibraryLinesCarryTimeSenderLevelAndMessage) {
    VQBaseLib::LogEvent event("Session::Run[LINE:12]", "connected", 4);
    std::string out =
        StdoutOf([&] { PrintfLog(VQBaseLib::VQXSingleton<VQBaseLib::Log>::Instance(), event); });
    // Once through the engine log, once with "\r\n".
    const std::string line =
        R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] Session::Run\[LINE:12\]\tmsg\[4\]:connected)";
    // regex_match has to cover the whole output, so an additional line or a missing "\r" fails.
    // The time is matched by its shape only.
    EXPECT_TRUE(std::regex_match(out, std::regex(line + "\n" + line + "\r\n"))) << out;
}

} // namespace
