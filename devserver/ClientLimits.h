#pragma once

// What one client may cost the server before it is dropped. The defaults are
// far beyond what a game that reads its messages ever comes near: they only
// stop clients that have stopped reading, stalled mid-frame or gone quiet.

#include <cstddef>

namespace devserver {

struct ClientLimits {
    // The least maxOutput: twice the output at which a client's own requests
    // wait (ClientSession), so answering them can never pass the bound.
    static constexpr size_t kLeastMaxOutput = 2 << 20;

    // Output bytes queued for a client that does not read them (a burst's
    // repeats count once). Kernel buffers hold a few more megabytes.
    size_t maxOutput = 16 << 20;
    // From a frame's first byte to its last, in milliseconds; 0 waits forever.
    int frameTimeoutMs = 10 * 1000;
    // With nothing received from the client or sent to it, in milliseconds;
    // 0 waits forever.
    int idleTimeoutMs = 600 * 1000;
};

} // namespace devserver
