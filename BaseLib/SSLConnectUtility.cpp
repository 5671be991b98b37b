/*
 * Runs a TLS client handshake as a single Kernel() step, since that step returns only with a final
 * result. The outcome travels to the polling owner through the atomic state.
 */
#include "BaseLib/SSLConnectUtility.h"

#include "BaseLib/VQClock.h"

namespace VQBaseLib {

SSLConnectUtility::SSLConnectUtility(SSL* tls) : m_tls(tls) {}

// Always stopped: a worker that has just finished may still be returning from Kernel().
SSLConnectUtility::~SSLConnectUtility() { Stop(); }

int SSLConnectUtility::Prepare() {
    m_start.store(VQ_API_GET_TIME(), std::memory_order_release);
    // Set before the thread exists, so it cannot overwrite a result the worker stores.
    m_state.store(kRunning, std::memory_order_release);
    return 0;
}

int SSLConnectUtility::Kernel() {
    for (;;) {
        int result = SSL_connect(m_tls);
        if (result == 1) {
            m_state.store(kDone, std::memory_order_release);
            return -1;
        }
        int kind = SSL_get_error(m_tls, result);
        // WANT_READ and WANT_WRITE mean the handshake is unfinished, so SSL_connect is called
        // again.
        if (kind != SSL_ERROR_WANT_READ && kind != SSL_ERROR_WANT_WRITE) {
            m_state.store(kFailed, std::memory_order_release);
            return -1;
        }
    }
}

int SSLConnectUtility::Finish() { return 0; }

} // namespace VQBaseLib
