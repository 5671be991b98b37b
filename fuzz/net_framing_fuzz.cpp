// The stream framing of the game-server connection on outside bytes: the
// input is split into chunks of sizes taken from the input itself, so any
// stream in any chunking reaches the receive buffer. Every message cut must
// be exactly as long as its length field says, end with the extra zero, and
// together with the bytes still buffered account for the whole stream.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "Classes/network/NetReceiveBuffer.h"

namespace {

void CheckMessage(const CNetData& message) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(message.data);
    if (message.length < 2 || message.length > NetReceiveBuffer::kMaxMessage) abort();
    if (((bytes[0] << 8) | bytes[1]) + 2 != message.length) abort();
    if (message.data[message.length] != '\0') abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VQBaseLib::ThreadSafeBlockQueue<CNetData> queue;
    auto buffer = std::make_unique<NetReceiveBuffer>(queue);
    size_t cut = 0;
    for (size_t offset = 0; offset < size;) {
        // Chunks of 1 to 256 bytes, or long runs that push the buffer past
        // its capacity when the input repeats.
        size_t chunk = data[offset] == 0xff ? size - offset : 1u + data[offset];
        if (chunk > size - offset) chunk = size - offset;
        buffer->Append(reinterpret_cast<const char*>(data + offset), static_cast<int>(chunk));
        offset += chunk;
        CNetData message;
        while (queue.Dequeue(message, 0) == 0) {
            CheckMessage(message);
            cut += static_cast<size_t>(message.length);
            delete[] message.data;
        }
        if (cut + static_cast<size_t>(buffer->Count()) != offset) abort();
    }
    return 0;
}
