// Server messages from a loopback stream to the scripts: 32-byte messages
// written by a server thread as fast as the socket takes them, received by
// the game-server connection one main-loop tick after another (each message
// delivered to a counting "PressNetWorkMsg") against a raw read loop that
// frames the same stream in C. Also the cost of one idle tick of the
// connection against the poll() it stands on.

#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

#include "Classes/Global.h"
#include "Classes/network/CNetWork.h"
#include "bench/BenchRatio.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/WireBytes.h"

namespace {

const int kMessageSize = 32;
const int kBatch = 10000;

// 32-byte messages (mode 1, action 2) back to back.
std::string MessageStream(int count) {
    const std::string message = mobrel_test::frame(1, 2, std::string(kMessageSize - 5, 'x'));
    std::string stream;
    for (int i = 0; i < count; ++i)
        stream += message;
    return stream;
}

// Accepts one client and writes whole message streams to it until it
// closes; with `idle`, writes nothing and waits for the close.
class StreamingServer : public mobrel_test::LoopbackServer {
public:
    explicit StreamingServer(bool idle = false)
        : LoopbackServer([idle](int client) { idle ? WaitForClose(client) : Stream(client); }) {}

private:
    static void WaitForClose(int client) {
        char byte;
        recv(client, &byte, 1, 0);
    }
    static void Stream(int client) {
        const std::string stream = MessageStream(4096);
        while (send(client, stream.data(), stream.size(), MSG_NOSIGNAL) > 0) {
        }
    }
};

lua_State* CountingScripts() {
    eng::LuaEngine* engine = eng::LuaEngine::getInstance();
    engine->executeString("received = 0 function PressNetWorkMsg() received = received + 1 end "
                          "function DequeueEvent(code) connected = code == 1000 end");
    return engine->getLuaStack()->getLuaState();
}

long Received(lua_State* lua) {
    lua_getglobal(lua, "received");
    long count = static_cast<long>(lua_tointeger(lua, -1));
    lua_pop(lua, 1);
    return count;
}

bool Connected(lua_State* lua) {
    lua_getglobal(lua, "connected");
    bool connected = lua_toboolean(lua, -1);
    lua_pop(lua, 1);
    return connected;
}

// The connection, ticked until its connect to server was reported.
CNetWork* ConnectedNetWork(lua_State* lua, const StreamingServer& server) {
    CNetWork* net = sGlobal()->GetNetWork();
    net->SendToCreateConnection("127.0.0.1", static_cast<unsigned short>(server.port()));
    while (!Connected(lua))
        sGlobal()->MainLoop(0.016f);
    return net;
}

void BM_NetWorkToScript(benchmark::State& state) {
    lua_State* lua = CountingScripts();
    StreamingServer server;
    CNetWork* net = ConnectedNetWork(lua, server);
    long target = Received(lua);
    for (auto _ : state) {
        target += kBatch;
        while (Received(lua) < target)
            sGlobal()->MainLoop(0.016f);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    net->Disconnect();
}
BENCHMARK(BM_NetWorkToScript)->UseRealTime();

// recv() of up to 102,400 bytes, as the session reads, framed by hand.
void BM_RawReadLoop(benchmark::State& state) {
    StreamingServer server;
    int fd = mobrel_test::connectToLoopback(server.port());
    static unsigned char buffer[512000];
    size_t count = 0;
    long framed = 0, target = 0;
    for (auto _ : state) {
        target += kBatch;
        while (framed < target) {
            ssize_t n = recv(fd, buffer + count, 102400, 0);
            if (n <= 0) break;
            count += static_cast<size_t>(n);
            size_t offset = 0;
            while (count - offset > 4) {
                size_t size = ((buffer[offset] << 8) | buffer[offset + 1]) + 2u;
                if (count - offset < size) break;
                ++framed;
                offset += size;
            }
            memmove(buffer, buffer + offset, count - offset);
            count -= offset;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    close(fd);
}
BENCHMARK(BM_RawReadLoop)->UseRealTime();

// One tick of a connected connection with nothing to receive or send.
void BM_IdleUpdate(benchmark::State& state) {
    lua_State* lua = CountingScripts();
    StreamingServer server(true);
    CNetWork* net = ConnectedNetWork(lua, server);
    for (auto _ : state)
        net->Update();
    net->Disconnect();
}
BENCHMARK(BM_IdleUpdate);

// The system call an idle tick stands on: polling the socket once.
void BM_RawIdlePoll(benchmark::State& state) {
    StreamingServer server(true);
    int fd = mobrel_test::connectToLoopback(server.port());
    for (auto _ : state) {
        pollfd watched{fd, POLLIN | POLLOUT, 0};
        benchmark::DoNotOptimize(poll(&watched, 1, 0));
    }
    close(fd);
}
BENCHMARK(BM_RawIdlePoll);

} // namespace

int main(int argc, char** argv) {
    return mobrel_bench::RunWithRatios(
        argc, argv,
        {{"BM_NetWorkToScript", "BM_RawReadLoop", 40.0}, {"BM_IdleUpdate", "BM_RawIdlePoll", 3.0}});
}
