#include "BaseLib/ByteBuffer.h"
#include "BaseLib/VQClock.h"
#include "BaseLib/VQXConnect.h"
#include "BaseLib/VQXSessionTcp.h"
#include "BaseLib/VQXSockImp.h"

#include "LogSink.h"
#include "SessionDriver.h"
#include "tests/support/LoopbackListener.h"

#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/unit/baselib/FrozenClockTest.h"
#include <memory>
#include <string>

using namespace VQBaseLib;
using baselib_test::drain;
using baselib_test::packet;
using baselib_test::SessionRecorder;
using baselib_test::stepUntil;
using mobrel_test::LoopbackListener;

namespace {

// A TCP session against a loopback server, on a frozen clock (no connect limit runs out).
class Session : public baselib_test::FrozenClockTest {
protected:
    void TearDown() override {
        if (peer >= 0) close(peer);
        FrozenClockTest::TearDown();
    }

    std::unique_ptr<VQXSessionTcp> makeSession(int port) {
        auto session = std::make_unique<VQXSessionTcp>(_Session_Property("127.0.0.1", port, 0, 0));
        recorder.listenTo(*session);
        return session;
    }

    // Starts session and runs it until it is connected; the server side is accepted into peer.
    void connect(VQXSessionTcp& session) {
        session.Start();
        ASSERT_TRUE(stepUntil([&] { session.Run(); },
                              [&] { return session.GetState() == SESSION_STATE_ACTIVE; }));
        peer = listener.acceptOne();
    }

    int clientFd(VQXSession& session) { return session.GetConnection()->GetSockImp()->GetSocket(); }

    // A connected session whose socket, and the peer's, hold only a few kilobytes: a big packet
    // takes many steps, and writes to a peer that reads nothing soon block.
    std::unique_ptr<VQXSessionTcp> connectWithSmallBuffers() {
        int small = 4096;
        setsockopt(listener.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        auto session = makeSession(listener.port());
        connect(*session);
        setsockopt(clientFd(*session), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        return session;
    }

    // Runs session while the peer reads, until at least size bytes arrived; what arrived.
    std::string receiveWhileRunning(VQXSession& session, size_t size) {
        std::string got;
        EXPECT_TRUE(stepUntil(
            [&] {
                got += drain(peer);
                session.Run();
            },
            [&] { return got.size() >= size; }));
        return got;
    }

    bool logged(const std::string& message) {
        for (const baselib_test::LoggedLine& line : sink.take())
            if (line.message == message) return true;
        return false;
    }

    LoopbackListener listener;
    SessionRecorder recorder;
    int peer = -1;
};

} // namespace

// Without a host, with port 0 or an unknown socket type the session is in Error for good.
TEST_F(Session, UnusableSettingsNeverRun) {
    struct Case {
        const char* host;
        uint16_t port;
        int socketType;
    } cases[] = {{nullptr, 7000, 0}, {"127.0.0.1", 0, 0}, {"127.0.0.1", 7000, 2}};
    for (const Case& c : cases) {
        VQXSessionTcp session(_Session_Property(c.host, c.port, c.socketType, 0));
        session.Start();
        for (int step = 0; step < 3; ++step)
            EXPECT_EQ(0, session.Run());
        EXPECT_EQ(SESSION_STATE_ERROR, session.GetState());
        EXPECT_EQ(nullptr, session.GetConnection());
    }
    EXPECT_TRUE(logged("no this socket type\n"));
}

TEST_F(Session, StartOnlyLeavesIdle) {
    auto session = makeSession(listener.port());
    EXPECT_EQ(SESSION_STATE_IDLE, session->GetState());
    EXPECT_EQ(1, session->Run());
    EXPECT_EQ(SESSION_STATE_IDLE, session->GetState());
    connect(*session);
    session->Start();
    EXPECT_EQ(SESSION_STATE_ACTIVE, session->GetState());
    ASSERT_EQ(1u, recorder.events.size());
    EXPECT_EQ(SESSION_EVENT_CONNECT_SUCCESS, recorder.events[0].type);
}

// A refused connect: "Connecting..." first, then Error with an input/output error, then Idle.
TEST_F(Session, ClosedPortFailsThenGoesIdle) {
    auto session = makeSession(mobrel_test::unusedPort());
    session->Start();
    EXPECT_EQ(1, session->Run());
    EXPECT_EQ(SESSION_STATE_INIT, session->GetState());
    EXPECT_TRUE(logged("Connecting..."));
    ASSERT_TRUE(stepUntil([&] { session->Run(); },
                          [&] { return session->GetState() == SESSION_STATE_ERROR; }));
    ASSERT_EQ(1u, recorder.events.size());
    EXPECT_EQ(SESSION_EVENT_IO_ERROR, recorder.events[0].type);
    EXPECT_TRUE(logged("Connect error.\n"));
    session->Run();
    EXPECT_EQ(SESSION_STATE_IDLE, session->GetState());
}

// A server that never answers: the connect gives up once 30 s have passed on the clock.
TEST_F(Session, UnansweredConnectTimesOut) {
    listener.fillBacklog();
    auto session = makeSession(listener.port());
    session->Start();
    for (int step = 0; step < 5; ++step)
        session->Run();
    EXPECT_EQ(SESSION_STATE_INIT, session->GetState());
    VQ_API_TEST_ADVANCE_TIME(30001);
    session->Run();
    EXPECT_EQ(SESSION_STATE_ERROR, session->GetState());
    ASSERT_EQ(1u, recorder.events.size());
    EXPECT_EQ(SESSION_EVENT_IO_ERROR, recorder.events[0].type);
}

// Packets queued before the connect are written one per step, each with its own event.
TEST_F(Session, QueuedPacketsGoOutOnePerStep) {
    auto session = makeSession(listener.port());
    session->PushSendPacket(packet("first"));
    session->PushSendPacket(packet("second"));
    connect(*session);
    for (int sent = 1; sent <= 2; ++sent) {
        session->Run();
        EXPECT_EQ(sent, recorder.count(SESSION_EVENT_SEND_COMPLETE));
    }
    std::string got;
    ASSERT_TRUE(stepUntil([&] { got += drain(peer); }, [&] { return got.size() == 11; }));
    EXPECT_EQ("firstsecond", got);
}

// A packet bigger than the socket takes is written over several steps; while the peer reads
// nothing the write would block, and it resumes where it stopped once the peer reads.
TEST_F(Session, PartialWriteResumesAfterWouldBlock) {
    auto session = connectWithSmallBuffers();
    std::string big(60 * 1024, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 251);
    session->PushSendPacket(packet(big));
    session->PushSendPacket(packet("tail"));
    sink.take();
    for (int step = 0; step < 200; ++step)
        session->Run();
    EXPECT_GT(session->GetConnection()->GetSendRemaining(), 0);
    EXPECT_EQ(0, recorder.count(SESSION_EVENT_SEND_COMPLETE));
    EXPECT_EQ(SESSION_STATE_ACTIVE, session->GetState());
    EXPECT_EQ(big + "tail", receiveWhileRunning(*session, big.size() + 4));
    EXPECT_EQ(2, recorder.count(SESSION_EVENT_SEND_COMPLETE));
}

// Everything one read takes comes in one event, up to the connection's 102,400 bytes.
TEST_F(Session, LargeReceiveIsOneEvent) {
    auto session = makeSession(listener.port());
    connect(*session);
    std::string sent(90000, 'x');
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<char>(i % 253);
    ASSERT_EQ(static_cast<ssize_t>(sent.size()), send(peer, sent.data(), sent.size(), 0));
    int queued = 0;
    ASSERT_TRUE(stepUntil([] {},
                          [&] {
                              ioctl(clientFd(*session), FIONREAD, &queued);
                              return queued == static_cast<int>(sent.size());
                          }));
    session->Run();
    ASSERT_EQ(2u, recorder.events.size());
    EXPECT_EQ(SESSION_EVENT_DATA_RECV, recorder.events[1].type);
    EXPECT_EQ(sent, recorder.events[1].data);
}

TEST_F(Session, PeerCloseIsDisconnectThenIdle) {
    auto session = makeSession(listener.port());
    connect(*session);
    close(peer);
    peer = -1;
    ASSERT_TRUE(stepUntil([&] { session->Run(); },
                          [&] { return session->GetState() == SESSION_STATE_ERROR; }));
    ASSERT_EQ(2u, recorder.events.size());
    EXPECT_EQ(SESSION_EVENT_DISCONNECT, recorder.events[1].type);
    EXPECT_EQ(0, recorder.events[1].errorCode);
    session->Run();
    EXPECT_EQ(SESSION_STATE_IDLE, session->GetState());
    EXPECT_EQ(VQXSockImp::kNoSocket, clientFd(*session));
}

// A peer that reads nothing: once the socket takes no more, packets pile up in the queue until
// the memory they hold reaches the bound, and the next one is refused while the session stays
// connected. When the peer reads again every queued packet arrives, and the queue takes more.
TEST_F(Session, SendQueueStopsAtItsBoundWhileThePeerReadsNothing) {
    auto session = connectWithSmallBuffers();
    const std::string request(60000, 'q');
    size_t accepted = 0;
    SendResult result = SEND_QUEUED;
    for (int step = 0; step < 10000 && result == SEND_QUEUED; ++step) {
        result = session->PushSendPacket(packet(request));
        if (result == SEND_QUEUED) ++accepted;
        session->Run();
    }
    ASSERT_EQ(SEND_QUEUE_FULL, result);
    EXPECT_LE(session->GetQueuedBytes(), VQXSession::kMaxQueuedBytes);
    EXPECT_GT(session->GetQueuedBytes(), VQXSession::kMaxQueuedBytes - request.size());
    EXPECT_EQ(SESSION_STATE_ACTIVE, session->GetState());

    EXPECT_EQ(std::string(accepted * request.size(), 'q'),
              receiveWhileRunning(*session, accepted * request.size()));
    EXPECT_EQ(0u, session->GetQueuedBytes());
    EXPECT_EQ(SEND_QUEUED, session->PushSendPacket(packet("more")));
}

// Small packets count the memory they hold, not only their bytes.
TEST_F(Session, QueuedPacketsCountTheMemoryTheyHold) {
    auto session = makeSession(listener.port());
    size_t accepted = 0;
    while (session->PushSendPacket(packet("tiny")) == SEND_QUEUED)
        ++accepted;
    EXPECT_EQ(VQXSession::kMaxQueuedBytes / ByteBuffer::kReserved, accepted);
    EXPECT_EQ(static_cast<int>(accepted), session->ClearSendQueue());
    EXPECT_EQ(0u, session->GetQueuedBytes());
}

TEST_F(Session, StopFreesQueuedPackets) {
    auto session = makeSession(listener.port());
    connect(*session);
    for (const char* text : {"a", "b", "c"})
        session->PushSendPacket(packet(text));
    session->Stop();
    EXPECT_EQ(SESSION_STATE_IDLE, session->GetState());
    EXPECT_EQ(0u, session->GetQueuedBytes());
    EXPECT_EQ(0, session->ClearSendQueue());
    EXPECT_EQ(nullptr, session->GetIncomingData());
    EXPECT_EQ("", drain(peer));
}

// Stop in the middle of a packet, then Start: the new connection carries only new packets.
TEST_F(Session, RestartConnectsAgainWithoutTheOldPacket) {
    auto session = connectWithSmallBuffers();
    session->PushSendPacket(packet(std::string(60 * 1024, 'o')));
    for (int step = 0; step < 50; ++step)
        session->Run();
    ASSERT_GT(session->GetConnection()->GetSendRemaining(), 0);
    session->Stop();
    close(peer);
    connect(*session);
    session->PushSendPacket(packet("new"));
    EXPECT_EQ("new", receiveWhileRunning(*session, 3));
    EXPECT_EQ(2, recorder.count(SESSION_EVENT_CONNECT_SUCCESS));
}

// Empty packets have nothing to write and are dropped, as are packets too long for one send.
TEST_F(Session, UnsendablePacketsAreDropped) {
    auto session = makeSession(listener.port());
    connect(*session);
    session->PushSendPacket(packet(""));
    session->PushSendPacket(packet(std::string(65536, 'z')));
    session->PushSendPacket(packet("ok"));
    EXPECT_EQ("ok", receiveWhileRunning(*session, 2));
    EXPECT_EQ(SESSION_STATE_ACTIVE, session->GetState());
    EXPECT_EQ(1, recorder.count(SESSION_EVENT_SEND_COMPLETE));
}
