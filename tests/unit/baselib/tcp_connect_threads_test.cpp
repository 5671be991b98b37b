#include "BaseLib/ByteBuffer.h"
#include "BaseLib/VQClock.h"
#include "BaseLib/VQXSockImp.h"
#include "BaseLib/VQXTcpConnect.h"

#include "LogSink.h"
#include "tests/support/LoopbackListener.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include "tests/unit/baselib/FrozenClockTest.h"
#include <memory>
#include <string>
#include <vector>

using namespace VQBaseLib;
using baselib_test::LoggedLine;
using mobrel_test::LoopbackListener;

namespace {

// Plain connections on a frozen clock (no limit runs out while loopback settles).
class TcpConnect : public baselib_test::FrozenClockTest {
protected:
    // Steps Connect until it reports the connection or the attempt failed; the steps that
    // reported 0 before it are counted.
    int connectSteps(VQXTcpConnect& connection) {
        for (int step = 0; step < 20000; ++step) {
            if (connection.Connect() == 1) return step;
            if (connection.GetNonBlockConnectState() == VQXSockImp::kConnectFailed) return -1;
            usleep(100);
        }
        ADD_FAILURE() << "the connect did not settle";
        return -1;
    }

    const LoggedLine* logged(const std::string& message) {
        lines = sink.take();
        for (const LoggedLine& line : lines) {
            if (line.message == message) return &line;
        }
        return nullptr;
    }

    std::vector<LoggedLine> lines;
};

} // namespace

// Without a host or a port, Connect refuses at once.
TEST_F(TcpConnect, MissingHostOrPortIsRefused) {
    struct Case {
        const char* host;
        int port;
        const char* line;
    } cases[] = {{nullptr, 80, "server name((null)) or port(0) error"},
                 {"127.0.0.1", 0, "server name(127.0.0.1) or port(0) error"},
                 {"127.0.0.1", 65536, "server name((null)) or port(0) error"}};
    for (const Case& c : cases) {
        auto connection = std::make_unique<VQXTcpConnect>(c.host, c.port);
        ASSERT_EQ(1, connection->CreateSocket());
        EXPECT_EQ(0, connection->Connect());
        EXPECT_NE(nullptr, logged(c.line)) << c.line;
    }
}

// Digits-and-dots hosts connect directly, any other host through the resolver; both report the
// connection from the step on which the TCP connect completes.
TEST_F(TcpConnect, HostKindChoosesTheConnectPath) {
    LoopbackListener listener;
    struct Case {
        const char* host;
        const char* sender;
    } cases[] = {{"127.0.0.1", "ConnectTo[LINE:"}, {"localhost", "ConnectByName[LINE:"}};
    for (const Case& c : cases) {
        auto connection = std::make_unique<VQXTcpConnect>(c.host, listener.port());
        ASSERT_EQ(1, connection->CreateSocket());
        EXPECT_GT(connectSteps(*connection), 0) << c.host;
        EXPECT_EQ(VQXSockImp::kConnected, connection->GetNonBlockConnectState());
        EXPECT_EQ(1, connection->Connect());
        const LoggedLine* success = logged("connect Success");
        ASSERT_NE(nullptr, success) << c.host;
        EXPECT_EQ(0u, success->sender.find(c.sender)) << success->sender;
        connection->CloseSocket();
    }
}

// IsIpAddress looks at the characters only.
TEST_F(TcpConnect, IpAddressIsDigitsAndDots) {
    EXPECT_FALSE(VQXTcpConnect::IsIpAddress(nullptr));
    EXPECT_TRUE(VQXTcpConnect::IsIpAddress(""));
    EXPECT_TRUE(VQXTcpConnect::IsIpAddress("10.0.0.1"));
    EXPECT_TRUE(VQXTcpConnect::IsIpAddress("1.2.3.4.5"));
    EXPECT_FALSE(VQXTcpConnect::IsIpAddress("localhost"));
    EXPECT_FALSE(VQXTcpConnect::IsIpAddress("1.2.3.4:80"));
}

// A packet is sent whole, logged by length and head only; the peer's answer is read back, and
// a closed peer reads as 0 with "half close.".
TEST_F(TcpConnect, PacketRoundTrip) {
    LoopbackListener listener;
    auto connection = std::make_unique<VQXTcpConnect>("127.0.0.1", listener.port());
    ASSERT_EQ(1, connection->CreateSocket());
    ASSERT_GE(connectSteps(*connection), 0);
    int peer = listener.acceptOne();

    const std::string secret = "token=s3cr3t";
    ByteBuffer packet(reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
    EXPECT_EQ(0, connection->Packet2SendBuf(&packet));
    EXPECT_FALSE(connection->IsSendComplete());
    EXPECT_EQ(static_cast<int>(secret.size()), connection->SendData());
    EXPECT_TRUE(connection->IsSendComplete());
    EXPECT_NE(nullptr, logged("Send Complete"));
    for (const LoggedLine& line : lines)
        EXPECT_EQ(std::string::npos, line.message.find("s3cr3t")) << line.message;

    char echoed[64] = {};
    ASSERT_EQ(12, recv(peer, echoed, 12, MSG_WAITALL));
    ASSERT_EQ(12, send(peer, echoed, 12, 0));
    char* out = nullptr;
    ASSERT_EQ(12, connection->RecvData(&out));
    EXPECT_EQ(secret, std::string(out, 12));
    close(peer);
    EXPECT_EQ(0, connection->RecvData(&out));
    EXPECT_EQ(nullptr, out);
    EXPECT_NE(nullptr, logged("half close."));
}

// A packet longer than the send buffer is refused and leaves the pending packet alone.
TEST_F(TcpConnect, OversizedPacketIsRefused) {
    auto connection = std::make_unique<VQXTcpConnect>("127.0.0.1", 80);
    ByteBuffer small(reinterpret_cast<const unsigned char*>("abc"), 3);
    ASSERT_EQ(0, connection->Packet2SendBuf(&small));
    std::vector<unsigned char> big(VQXConnect::kSendBufferSize + 1, 'x');
    ByteBuffer oversized(big.data(), static_cast<unsigned int>(big.size()));
    EXPECT_EQ(-1, connection->Packet2SendBuf(&oversized));
    EXPECT_EQ(3, connection->GetSendRemaining());
    std::vector<unsigned char> full(VQXConnect::kSendBufferSize, 'y');
    ByteBuffer fits(full.data(), static_cast<unsigned int>(full.size()));
    EXPECT_EQ(0, connection->Packet2SendBuf(&fits));
    EXPECT_EQ(VQXConnect::kSendBufferSize, connection->GetSendRemaining());
}
