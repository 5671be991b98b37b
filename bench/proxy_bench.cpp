// Messages streamed to a loopback server through the direct hop (session, connection and
// socket, one Update per frame as the game drives it) against a raw non-blocking socket
// writing the same messages. A thread on the server side reads everything as it comes.

#include <benchmark/benchmark.h>

#include "BaseLib/Delegate.h"
#include "BaseLib/VQXProxyEvent.h"
#include "BaseLib/VQXProxyNone.h"
#include "bench/BenchRatio.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace VQBaseLib;

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// A loopback server that accepts one client and reads until it closes.
class DrainingServer {
public:
    DrainingServer() : m_fd(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address = loopback(0);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_fd, 1);
        socklen_t length = sizeof address;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_reader = std::thread([this] {
            int client = accept(m_fd, nullptr, nullptr);
            char chunk[65536];
            while (recv(client, chunk, sizeof chunk, 0) > 0) {
            }
            close(client);
        });
    }
    ~DrainingServer() {
        m_reader.join();
        close(m_fd);
    }
    int port() const { return m_port; }

private:
    int m_fd;
    int m_port = 0;
    std::thread m_reader;
};

// Counts the hop's connect and data-sent events.
struct SentCounter {
    void onConnected(NetEventDispatcher&, VQXEvent&) { connected = true; }
    void onSent(NetEventDispatcher&, VQXEvent&) { ++sent; }
    bool connected = false;
    int64_t sent = 0;
};

void BM_ProxyNone(benchmark::State& state) {
    const std::string message(static_cast<size_t>(state.range(0)), 'm');
    DrainingServer server;
    SentCounter counter;
    {
        std::unique_ptr<VQXProxy> hop(VQXProxy::GetSocketProxy("127.0.0.1", server.port(), false));
        hop->AddListener(PROXY_EVENT_CONNECTED, new Delegate(&counter, &SentCounter::onConnected));
        hop->AddListener(PROXY_EVENT_DATA_SENT, new Delegate(&counter, &SentCounter::onSent));
        hop->BeginConnect();
        while (!counter.connected)
            hop->Update();
        int64_t queued = 0;
        for (auto _ : state) {
            hop->BeginSend(message.data(), static_cast<unsigned>(message.size()));
            ++queued;
            while (counter.sent < queued)
                hop->Update();
        }
        hop->BeginDisconnect();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RawSocket(benchmark::State& state) {
    const std::string message(static_cast<size_t>(state.range(0)), 'm');
    DrainingServer server;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(server.port());
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    for (auto _ : state) {
        size_t offset = 0;
        while (offset < message.size()) {
            // One frame of a hand-written client: is there input, can it write?
            pollfd watched{fd, POLLIN | POLLOUT, 0};
            if (poll(&watched, 1, 0) <= 0 || (watched.revents & POLLOUT) == 0) continue;
            ssize_t written =
                send(fd, message.data() + offset, message.size() - offset, MSG_NOSIGNAL);
            if (written > 0)
                offset += static_cast<size_t>(written);
            else if (errno != EAGAIN)
                break;
        }
    }
    close(fd);
    state.SetItemsProcessed(state.iterations());
}

void BM_ProxyNone32(benchmark::State& state) {
    BM_ProxyNone(state);
}
void BM_RawSocket32(benchmark::State& state) {
    BM_RawSocket(state);
}
void BM_ProxyNone1K(benchmark::State& state) {
    BM_ProxyNone(state);
}
void BM_RawSocket1K(benchmark::State& state) {
    BM_RawSocket(state);
}
BENCHMARK(BM_ProxyNone32)->Arg(32);
BENCHMARK(BM_RawSocket32)->Arg(32);
BENCHMARK(BM_ProxyNone1K)->Arg(1024);
BENCHMARK(BM_RawSocket1K)->Arg(1024);

} // namespace

int main(int argc, char** argv) {
    return mobrel_bench::RunWithRatios(
        argc, argv,
        {{"BM_ProxyNone32", "BM_RawSocket32", 1.25}, {"BM_ProxyNone1K", "BM_RawSocket1K", 1.25}});
}
