// The game server's handling of one client's byte stream, without sockets:
// the input is cut into chunks (each chunk's first byte says how long it
// is) and fed to a client session the way reads would deliver it, the
// output drained between chunks as a socket would take it. A second
// logged-in client receives the broadcasts, but reads them only after
// chunks whose length byte is even, so its small output bound can
// overflow. Whatever the bytes, the session either answers or refuses the
// client; it must never overrun, and no queue may pass its bound by more
// than one frame.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "devserver/ClientSession.h"
#include "devserver/FrameDecoder.h"
#include "devserver/GameProtocol.h"
#include "tests/support/WireBytes.h"

namespace {

// Writes out everything queued, handling what was held back meanwhile.
bool drain(devserver::ClientSession& session) {
    while (!session.output().empty()) {
        std::string_view next = session.output().front();
        session.output().consume(next.size());
        if (!session.handleBuffered()) return false;
    }
    return true;
}

void checkBound(devserver::ClientSession& session, size_t bound) {
    if (session.output().storedBytes() > bound + devserver::FrameDecoder::kMaxFrameBytes) abort();
}

constexpr size_t kWatcherBound = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    devserver::GameProtocol protocol;
    devserver::ClientSession watcher(1, protocol, kWatcherBound);
    std::string login =
        mobrel_test::frame(1, 1, mobrel_test::padded("watcher", 32) + mobrel_test::be32(0));
    watcher.receive(login.data(), login.size());
    devserver::ClientSession client(2, protocol);
    size_t at = 0;
    while (at < size) {
        bool watcherReads = data[at] % 2 == 0;
        size_t chunk = std::min<size_t>(size - at - 1, size_t{data[at]} + 1);
        const char* bytes = reinterpret_cast<const char*>(data + at + 1);
        at += chunk + 1;
        if (!client.receive(bytes, chunk)) break;
        checkBound(client, devserver::ClientLimits().maxOutput);
        checkBound(watcher, kWatcherBound);
        if (!drain(client)) break;
        if (watcherReads && !watcher.overflowed()) drain(watcher);
        if (client.closing()) break;
    }
    return 0;
}
