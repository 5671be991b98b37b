#pragma once

#include "BaseLib/VQXSockImp.h"

#include <netdb.h>
#include <netinet/in.h>

namespace VQBaseLib {

// The POSIX socket. The first live instance sets up the process (SIGPIPE ignored); the last one
// to go empties the resolver cache. Detail log lines name the length and the first bytes in hex
// of what was sent or received, never the content: game traffic carries tokens.
class VQXSockAndroidImp : public VQXSockImp {
public:
    VQXSockAndroidImp();
    ~VQXSockAndroidImp() override;

    // Ignores SIGPIPE process-wide, so a write to a closed peer fails instead of killing us.
    static void Startup();

    int CreateSocket(int kind) override;
    // Does nothing; 0.
    int Connect() override;
    // Resolves server through SockUtility (waiting up to 10 s from the latest lookup start),
    // then connects (up to 30 s). Connected sockets are back in blocking mode.
    int ConnectByName(const char* server, unsigned short port) override;
    int ConnectTo(const char* address, int port) override;
    int CloseSocket() override;
    int Select(int flag) override;
    int Send(const char* data, int len) override;
    int Recv(char* buf, int size, int flags) override;
    // Not supported: null.
    VQXSockImp* Accept(char** address, int* port) override;
    // Binds with address reuse to a dotted-quad address (any local address when null).
    int Bind(const char* address, unsigned short port) override;
    int SendTo(const char* data, int len, const char* address, int port) override;
    int RecvFrom(char* buf, int size, char** address, int* port) override;
    // Does nothing; 1.
    int Listen(int backlog) override;
    int GetLastError() override;

    int SetNonBlocking() override;

private:
    static constexpr uint64_t kResolveWaitMs = 9999;
    static constexpr uint64_t kConnectWaitMs = 30000;

    void BeginByName(const char* caller, const char* server, unsigned short port);
    void BeginToAddress(const char* caller, const char* address, int port);
    void IssueConnect(const char* caller, const sockaddr_in& target);
    int AdvanceConnect(const char* caller);
    bool ConnectCompleted();
    bool SetBlocking();
    void FailConnect();

    // The entry of the latest resolver query; owned by the resolver cache.
    const hostent* m_hostEntry = nullptr;
};

} // namespace VQBaseLib
