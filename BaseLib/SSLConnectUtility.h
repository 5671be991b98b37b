#pragma once

#include "BaseLib/Thread.h"

#include <openssl/ssl.h>

#include <atomic>
#include <cstdint>

namespace VQBaseLib {

// Runs the blocking TLS client handshake of one TLS object on its own thread while the owner
// polls GetConnectState(). The worker writes only the state and the start time.
class SSLConnectUtility : public Thread {
public:
    static constexpr int kNotStarted = 0;
    static constexpr int kRunning = 1;
    static constexpr int kDone = 2;
    static constexpr int kFailed = 3;

    // Stop flag set (the Thread default); the TLS object is not owned and must outlive the worker.
    explicit SSLConnectUtility(SSL* tls);
    // Waits for the worker: a handshake still blocked must be unblocked first (shut the
    // socket down).
    ~SSLConnectUtility() override;

    // 0 not started, 1 running, 2 done, 3 failed.
    int GetConnectState() const { return m_state.load(std::memory_order_acquire); }
    // VQ_API_GET_TIME when the handshake was started.
    uint64_t GetStartTime() const { return m_start.load(std::memory_order_acquire); }

protected:
    int Prepare() override;
    int Kernel() override;
    int Finish() override;

private:
    std::atomic<uint64_t> m_start{0};
    std::atomic<int> m_state{kNotStarted};
    SSL* m_tls;
};

} // namespace VQBaseLib
