#pragma once

#include "BaseLib/VQXSession.h"

namespace VQBaseLib {

// The session over a VQXTcpConnect (plain TCP or TLS, by the property's socket type).
class VQXSessionTcp : public VQXSession {
public:
    // Idle when the connection could be set up for property, else Error for good (Run then
    // never does anything).
    explicit VQXSessionTcp(const _Session_Property& property);
    // Active over an already connected connection, taking ownership.
    explicit VQXSessionTcp(VQXConnect* connection);

    // 0 without a host, with port 0 or a socket type above 1 ("no this socket type\n").
    int InitConnection() override;
    // From Idle only: go connecting.
    void Start() override;
    // Frees both queues, closes the socket and goes Idle.
    void Stop() override;
    // One connect step.
    void handleStatusInit() override;
    // Reads when readable, then writes at most one packet (or the rest of one) when something is
    // waiting and the socket can take it.
    void handleStatusActive() override;
    int RecvPacket() override;
    int SendPacket() override;

private:
    bool CreateSocket();
    void ApplyAddress();
    void EnterActive();
    bool HasPendingSend();
    bool ReadyToWrite();
    void FailWithIoError();
    // Loads the next queued packet into the connection; false when none is queued.
    bool LoadNextPacket();
};

} // namespace VQBaseLib
