// Messages streamed to a loopback server through the direct hop (session, connection and
// socket, one Update per frame as the game drives it) against a raw non-blocking socket
// writing the same messages. A thread on the server side reads everything as it comes.

#include <benchmark/benchmark.h>

#include "BaseLib/Delegate.h"
#include "BaseLib/VQXProxyEvent.h"
#include "BaseLib/VQXProxyNone.h"
#include "bench/BenchRatio.h"
#include "tests/support/LoopbackServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace VQBaseLib;

// A loopback server that accepts one client and reads until it closes.
class DrainingServer : public mobrel_test::LoopbackServer {
public:
    DrainingServer()
        : LoopbackServer([](int client) {
              char chunk[65536];
              while (recv(client, chunk, sizeof chunk, 0) > 0) {
              }
          }) {}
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
    int fd = mobrel_test::connectToLoopback(server.port());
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

void BM_ProxyNone32(benchmark::State& state) { BM_ProxyNone(state); }
void BM_RawSocket32(benchmark::State& state) { BM_RawSocket(state); }
void BM_ProxyNone1K(benchmark::State& state) { BM_ProxyNone(state); }
void BM_RawSocket1K(benchmark::State& state) { BM_RawSocket(state); }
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
