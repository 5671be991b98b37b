#include "BaseLib/ByteBuffer.h"
#include "BaseLib/Configuration.h"
#include "BaseLib/SockUtility.h"
#include "BaseLib/VQClock.h"
#include "BaseLib/VQXSockImp.h"
#include "BaseLib/VQXTcpConnect.h"

#include "LogSink.h"
#include "tests/support/LoopbackListener.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificates.h"

#include <gtest/gtest.h>

#include <openssl/ssl.h>

#include <sys/socket.h>
#include <unistd.h>

#include "tests/unit/baselib/FrozenClockTest.h"
#include <memory>
#include <string>
#include <thread>

using namespace VQBaseLib;
using namespace baselib_test;
using namespace mobrel_test;

namespace {

const char kCaLine[] = "CSSLSocket::ConnectBySSL connect error, please modify CA file";

// A TLS server on 127.0.0.1 for one client: it presents cert and echoes what it reads until the
// client goes.
class TlsEchoServer {
public:
    TlsEchoServer(X509* cert, EVP_PKEY* key) : m_context(SSL_CTX_new(TLS_server_method())) {
        SSL_CTX_use_certificate(m_context, cert);
        SSL_CTX_use_PrivateKey(m_context, key);
        m_thread = std::thread([this] { serveOne(); });
    }
    ~TlsEchoServer() {
        // Wakes an accept that no client came for.
        shutdown(m_listener.fd(), SHUT_RDWR);
        m_thread.join();
        SSL_CTX_free(m_context);
    }
    int port() const { return m_listener.port(); }

private:
    void serveOne() {
        int client = m_listener.acceptOne();
        if (client < 0) return;
        SSL* tls = SSL_new(m_context);
        SSL_set_fd(tls, client);
        if (SSL_accept(tls) == 1) {
            char buf[256];
            int count;
            while ((count = SSL_read(tls, buf, sizeof buf)) > 0)
                SSL_write(tls, buf, count);
        }
        SSL_free(tls);
        close(client);
    }

    LoopbackListener m_listener;
    SSL_CTX* m_context;
    std::thread m_thread;
};

// One CA configured for the test program, a second one nobody trusts; the clock stands still so
// only the tests that advance it reach the handshake limit.
class TlsConnect : public baselib_test::FrozenClockTest {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir();
        caKey = newKey().release();
        ca = newCert(caKey, "Test CA", nullptr, nullptr, nullptr).release();
        writeCert(dir->path() + "ca.pem", ca);
        Configuration::Instance()->SetCAFileFullPath((dir->path() + "ca.pem").c_str());
    }
    static void TearDownTestSuite() {
        X509_free(ca);
        EVP_PKEY_free(caKey);
        delete dir;
    }
    void SetUp() override {
        FrozenClockTest::SetUp();
        Configuration::Instance()->SetForceTrust(0);
    }

    // A TLS connection; the clock moves past the resolver's spacing, since each connection that
    // goes empties the resolver cache.
    std::unique_ptr<VQXTcpConnect> tlsConnection(const char* host, int port) {
        VQ_API_TEST_ADVANCE_TIME(SockUtility::kLookupSpacingMs);
        auto connection = std::make_unique<VQXTcpConnect>(host, port);
        EXPECT_EQ(1, connection->CreateSocket());
        connection->SetSocketType(SOCKET_TYPE_TLS);
        return connection;
    }

    // Steps Connect until it reports the connection (true) or the attempt failed (false).
    static bool connects(VQXTcpConnect& connection) {
        for (int step = 0; step < 50000; ++step) {
            if (connection.Connect() == 1) return true;
            if (connection.GetNonBlockConnectState() == VQXSockImp::kConnectFailed) return false;
            usleep(100);
        }
        ADD_FAILURE() << "the handshake did not settle";
        return false;
    }

    // True when a line starting with text was logged; such a line of the TLS connect carries
    // ConnectBySSL as its sender, whichever step wrote it.
    bool loggedByConnectBySSL(const std::string& text) {
        for (const LoggedLine& line : sink.take()) {
            if (line.message.rfind(text, 0) != 0) continue;
            EXPECT_EQ(0u, line.sender.rfind("ConnectBySSL[LINE:", 0)) << line.sender;
            return true;
        }
        return false;
    }

    static TempDir* dir;
    static EVP_PKEY* caKey;
    static X509* ca;
};

TempDir* TlsConnect::dir = nullptr;
EVP_PKEY* TlsConnect::caKey = nullptr;
X509* TlsConnect::ca = nullptr;

} // namespace

// A server certificate from the configured CA that names the host connects, by DNS name and by
// IP address, and carries data both ways.
TEST_F(TlsConnect, TrustedCertificateConnects) {
    Key key = newKey();
    Cert cert = newCert(key.get(), "localhost", ca, caKey, "DNS:localhost,IP:127.0.0.1");
    for (const char* host : {"localhost", "127.0.0.1"}) {
        TlsEchoServer server(cert.get(), key.get());
        auto connection = tlsConnection(host, server.port());
        ASSERT_TRUE(connects(*connection)) << host;
        EXPECT_TRUE(loggedByConnectBySSL(" connect successed\n")) << host;
        EXPECT_EQ(VQXSockImp::kConnected, connection->GetNonBlockConnectState());
        EXPECT_EQ(1, connection->Connect());

        ByteBuffer packet(reinterpret_cast<const unsigned char*>("ping"), 4);
        connection->Packet2SendBuf(&packet);
        EXPECT_EQ(4, connection->SendData());
        char* out = nullptr;
        ASSERT_EQ(4, connection->RecvData(&out));
        EXPECT_EQ("ping", std::string(out, 4));
        connection->CloseSocket();
    }
}

// A certificate from an unknown CA, for another host or out of date fails the connect, with or
// without force trust.
TEST_F(TlsConnect, UntrustedCertificateFails) {
    Key otherCaKey = newKey();
    Cert otherCa = newCert(otherCaKey.get(), "Other CA", nullptr, nullptr, nullptr);
    Key key = newKey();
    struct Case {
        const char* what;
        Cert cert;
    } cases[] = {
        {"unknown CA",
         newCert(key.get(), "localhost", otherCa.get(), otherCaKey.get(), "DNS:localhost")},
        {"other host", newCert(key.get(), "other", ca, caKey, "DNS:other.example")},
        {"expired", newCert(key.get(), "localhost", ca, caKey, "DNS:localhost", -30, -1)},
        {"IP not named", newCert(key.get(), "localhost", ca, caKey, "DNS:localhost")},
    };
    for (int forceTrust : {0, 1}) {
        Configuration::Instance()->SetForceTrust(forceTrust);
        for (const Case& c : cases) {
            const char* host = std::string(c.what) == "IP not named" ? "127.0.0.1" : "localhost";
            TlsEchoServer server(c.cert.get(), key.get());
            auto connection = tlsConnection(host, server.port());
            EXPECT_FALSE(connects(*connection)) << c.what;
            EXPECT_EQ(VQXSockImp::kConnectFailed, connection->GetNonBlockConnectState());
            EXPECT_TRUE(loggedByConnectBySSL(kCaLine)) << c.what << " force trust " << forceTrust;
            EXPECT_EQ(0, connection->Connect()) << c.what;
        }
    }
}

// Without a readable CA file the TLS set-up fails for good, and says which step failed.
TEST_F(TlsConnect, MissingCaFileFails) {
    Configuration::Instance()->SetCAFileFullPath((dir->path() + "missing.pem").c_str());
    LoopbackListener listener;
    auto connection = tlsConnection("127.0.0.1", listener.port());
    EXPECT_FALSE(connects(*connection));
    EXPECT_EQ(VQXSockImp::kConnectFailed, connection->GetNonBlockConnectState());
    EXPECT_TRUE(loggedByConnectBySSL(" LoadCAFromBuffer error:"));
    Configuration::Instance()->SetCAFileFullPath((dir->path() + "ca.pem").c_str());
}

// A server that never answers the handshake fails the connect on the first step after 30000 ms;
// closing, or dropping, a connection whose handshake is still blocked returns.
TEST_F(TlsConnect, SilentServerTimesOutAndCloseDoesNotWait) {
    LoopbackListener listener;
    auto connection = tlsConnection("127.0.0.1", listener.port());
    auto dropped = tlsConnection("127.0.0.1", listener.port());
    for (int step = 0; step < 20000; ++step) {
        EXPECT_EQ(0, connection->Connect());
        EXPECT_EQ(0, dropped->Connect());
        if (connection->GetSockImp()->GetConnectState() == VQXSockImp::kConnected &&
            dropped->GetSockImp()->GetConnectState() == VQXSockImp::kConnected)
            break;
        usleep(100);
    }
    ASSERT_EQ(VQXSockImp::kConnected, connection->GetSockImp()->GetConnectState());
    VQ_API_TEST_ADVANCE_TIME(30000);
    EXPECT_EQ(0, connection->Connect());
    EXPECT_NE(VQXSockImp::kConnectFailed, connection->GetNonBlockConnectState());
    VQ_API_TEST_ADVANCE_TIME(1);
    sink.take();
    EXPECT_EQ(0, connection->Connect());
    EXPECT_EQ(VQXSockImp::kConnectFailed, connection->GetNonBlockConnectState());
    EXPECT_TRUE(loggedByConnectBySSL(" timeout\n"));

    EXPECT_EQ(1, connection->CloseSocket());
    dropped.reset();
}
