#pragma once

#include <cstdint>

namespace VQBaseLib {

// Where a session connects and how: host (a name or a dotted quad) and port, the SOCKET_TYPE
// (0 plain TCP, 1 TLS) and an option word carried along. Texts are owned copies.
class _Session_Property {
public:
    _Session_Property() = default;
    _Session_Property(const char* host, uint16_t port, int socketType, int option);
    // The second host and port are kept but nothing reads them.
    _Session_Property(const char* host, uint16_t port, const char* secondHost, uint16_t secondPort,
                      int socketType, int option);
    _Session_Property(const _Session_Property& other);
    ~_Session_Property();
    // Copies host (a new copy), port, socket type and option word.
    _Session_Property& operator=(const _Session_Property& other);

    const char* host = nullptr;
    uint16_t port = 0;
    const char* secondHost = nullptr;
    uint16_t secondPort = 0;
    int socketType = 0;
    int option = 0;
};

} // namespace VQBaseLib
