#include "BaseLib/VQClock.h"
#include "BaseLib/VQXSockAndroidImp.h"

#include "LogSink.h"
#include "tests/support/LoopbackListener.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace VQBaseLib;
using baselib_test::LoggedLine;
using mobrel_test::LoopbackListener;

namespace {

// Socket steps run on a frozen clock, so no time limit runs out while the loopback connect
// settles; only the tests that advance the clock reach a limit.
class Socket : public ::testing::Test {
protected:
    void SetUp() override {
        sink.take();
        Log::SetLogLevel(kLogDetail);
        VQ_API_TEST_SET_TIME(1000000);
    }
    void TearDown() override { VQ_API_TEST_CLEAR_TIME(); }

    // Steps ConnectTo until the connect has left "connecting"; the number of steps that
    // reported the connect is returned.
    int connectToLoopback(VQXSockAndroidImp& sock, int port) {
        int reported = 0;
        for (int step = 0; step < 10000; ++step) {
            reported += sock.ConnectTo("127.0.0.1", port) != 0 ? 1 : 0;
            if (sock.GetConnectState() != VQXSockImp::kConnecting && step > 0) return reported;
            usleep(100);
        }
        ADD_FAILURE() << "the connect did not settle";
        return reported;
    }

    std::vector<LoggedLine> lines() { return sink.take(); }

    baselib_test::LogSink& sink = baselib_test::LogSink::install();
};

bool hasLine(const std::vector<LoggedLine>& lines, const std::string& message) {
    for (const LoggedLine& line : lines) {
        if (line.message == message) return true;
    }
    return false;
}

const LoggedLine* lineContaining(const std::vector<LoggedLine>& lines, const std::string& part) {
    for (const LoggedLine& line : lines) {
        if (line.message.find(part) != std::string::npos) return &line;
    }
    return nullptr;
}

} // namespace

// Only the TCP and UDP kinds create a socket; any other kind leaves the object without one.
TEST_F(Socket, CreateSocketKnowsTcpAndUdpOnly) {
    struct Case {
        int kind;
        int result;
    } cases[] = {{0, 1}, {2, 1}, {1, 0}, {-1, 0}, {3, 0}};
    for (const Case& c : cases) {
        VQXSockAndroidImp sock;
        EXPECT_EQ(c.result, sock.CreateSocket(c.kind)) << "kind " << c.kind;
        EXPECT_EQ(c.result == 1, sock.GetSocket() >= 0) << "kind " << c.kind;
        EXPECT_EQ(c.result == 1 ? c.kind : -1, sock.GetKind()) << "kind " << c.kind;
    }
}

// Select answers -1 without a socket or for an unknown flag.
TEST_F(Socket, SelectRefusesMissingSocketAndUnknownFlag) {
    VQXSockAndroidImp sock;
    EXPECT_EQ(-1, sock.Select(kSelectReadable));
    EXPECT_EQ(-1, sock.Select(kSelectWritable));
    ASSERT_EQ(1, sock.CreateSocket(VQXSockImp::kKindTcp));
    EXPECT_EQ(-1, sock.Select(2));
    EXPECT_EQ(1, sock.CloseSocket());
    EXPECT_EQ(-1, sock.GetSocket());
    EXPECT_EQ(-1, sock.Select(kSelectReadable));
}

// A connect to a listener reports success on exactly one step, ends connected and in blocking
// mode; further steps do nothing.
TEST_F(Socket, ConnectToListenerSucceedsOnce) {
    LoopbackListener listener;
    VQXSockAndroidImp sock;
    ASSERT_EQ(1, sock.CreateSocket(VQXSockImp::kKindTcp));
    EXPECT_EQ(1, connectToLoopback(sock, listener.port()));
    EXPECT_EQ(VQXSockImp::kConnected, sock.GetConnectState());
    EXPECT_EQ(0, fcntl(sock.GetSocket(), F_GETFL) & O_NONBLOCK);
    EXPECT_EQ(0, sock.ConnectTo("127.0.0.1", listener.port()));
    EXPECT_EQ(VQXSockImp::kConnected, sock.GetConnectState());

    std::vector<LoggedLine> logged = lines();
    const std::string start =
        "start connect to 127.0.0.1[127.0.0.1]:" + std::to_string(listener.port()) + ".";
    EXPECT_TRUE(hasLine(logged, start));
    const LoggedLine* success = lineContaining(logged, "connect Success");
    ASSERT_NE(nullptr, success);
    EXPECT_EQ(0u, success->sender.find("ConnectTo[LINE:")) << success->sender;
}

// A refused connection and an address that is not dotted-quad text both end failed, closed.
TEST_F(Socket, RefusedOrInvalidTargetEndsFailed) {
    struct Case {
        const char* address;
        int port;
    } cases[] = {{"127.0.0.1", mobrel_test::unusedPort()}, {"127.0.0.1.5", 80}, {"", 80}};
    for (const Case& c : cases) {
        VQXSockAndroidImp sock;
        ASSERT_EQ(1, sock.CreateSocket(VQXSockImp::kKindTcp));
        for (int step = 0; step < 10000 && sock.GetConnectState() < VQXSockImp::kConnected;
             ++step) {
            EXPECT_EQ(0, sock.ConnectTo(c.address, c.port));
            usleep(100);
        }
        EXPECT_EQ(VQXSockImp::kConnectFailed, sock.GetConnectState()) << c.address;
        EXPECT_EQ(-1, sock.GetSocket()) << c.address;
    }
}

// A connect that neither completes nor fails gives up on the first step after 30000 ms.
TEST_F(Socket, UnansweredConnectFailsAfterThirtySeconds) {
    LoopbackListener listener(0);
    listener.fillBacklog();
    VQXSockAndroidImp sock;
    ASSERT_EQ(1, sock.CreateSocket(VQXSockImp::kKindTcp));
    EXPECT_EQ(0, sock.ConnectTo("127.0.0.1", listener.port()));
    ASSERT_EQ(VQXSockImp::kConnecting, sock.GetConnectState());
    VQ_API_TEST_ADVANCE_TIME(30000);
    EXPECT_EQ(0, sock.ConnectTo("127.0.0.1", listener.port()));
    EXPECT_EQ(VQXSockImp::kConnecting, sock.GetConnectState());
    VQ_API_TEST_ADVANCE_TIME(1);
    EXPECT_EQ(0, sock.ConnectTo("127.0.0.1", listener.port()));
    EXPECT_EQ(VQXSockImp::kConnectFailed, sock.GetConnectState());
    EXPECT_EQ(-1, sock.GetSocket());
}

// Detail lines of sends and receives carry the length and a short hex head, never the text;
// readiness is checked without waiting; a closed peer is a zero-length receive and a failing
// send, not a SIGPIPE.
TEST_F(Socket, TrafficIsLoggedByLengthAndHeadOnly) {
    LoopbackListener listener;
    VQXSockAndroidImp sock;
    ASSERT_EQ(1, sock.CreateSocket(VQXSockImp::kKindTcp));
    ASSERT_EQ(1, connectToLoopback(sock, listener.port()));
    int peer = listener.acceptOne();
    lines();

    const char token[] = "token=s3cr3t";
    EXPECT_EQ(12, sock.Send(token, 12));
    char received[32] = {};
    ASSERT_EQ(12, recv(peer, received, sizeof received, 0));
    EXPECT_EQ(0, sock.Select(kSelectReadable));
    EXPECT_EQ(1, sock.Select(kSelectWritable));
    ASSERT_EQ(12, send(peer, received, 12, 0));
    EXPECT_EQ(1, sock.Select(kSelectReadable));
    EXPECT_EQ(12, sock.Recv(received, sizeof received, 0));
    close(peer);
    EXPECT_EQ(0, sock.Recv(received, sizeof received, 0));
    int sent = 1;
    for (int attempt = 0; attempt < 100 && sent > 0; ++attempt)
        sent = sock.Send(token, 12);
    EXPECT_LT(sent, 0);

    std::vector<LoggedLine> logged = lines();
    EXPECT_TRUE(hasLine(logged, "[time: 1000000][Len: 12][Head: 746f6b65]"));
    EXPECT_TRUE(hasLine(logged, "[time: 1000000][Len: 12][Head: 746f6b65].\n"));
    EXPECT_TRUE(hasLine(logged, "[time: 1000000][Len: 0].\n"));
    EXPECT_NE(nullptr, lineContaining(logged, "error["));
    EXPECT_EQ(nullptr, lineContaining(logged, "s3cr3t"));
}

// A datagram reaches a bound socket, which learns the sender's address and port.
TEST_F(Socket, DatagramCarriesSenderAddress) {
    VQXSockAndroidImp receiver;
    VQXSockAndroidImp sender;
    ASSERT_EQ(1, receiver.CreateSocket(VQXSockImp::kKindUdp));
    ASSERT_EQ(1, sender.CreateSocket(VQXSockImp::kKindUdp));
    EXPECT_EQ(0, receiver.Bind("127.0.0.1", 0));
    EXPECT_EQ(-1, sender.Bind("not an address", 0));
    int port = mobrel_test::boundPort(receiver.GetSocket());

    EXPECT_EQ(5, sender.SendTo("hello", 5, "127.0.0.1", port));
    char buf[16] = {};
    char* address = nullptr;
    int fromPort = 0;
    ASSERT_EQ(5, receiver.RecvFrom(buf, sizeof buf, &address, &fromPort));
    EXPECT_STREQ("hello", buf);
    ASSERT_NE(nullptr, address);
    EXPECT_STREQ("127.0.0.1", address);
    EXPECT_EQ(mobrel_test::boundPort(sender.GetSocket()), fromPort);
    free(address);
}
