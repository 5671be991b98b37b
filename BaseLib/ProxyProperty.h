#pragma once

#include <cstdint>

namespace VQBaseLib {

// Kind of hop: 0 connects directly; any other value stands for a kind of proxy server, which
// this library has no hop for.
enum ProxyType : int { PROXY_TYPE_NONE = 0 };

// Settings of one hop of a proxy chain, with the settings of the next hop (owned) when set.
// Texts are owned copies; the password is never logged.
class Proxy_Property {
public:
    // Stands for the target host in place of a proxy host.
    static constexpr const char* kSameAsRemote = "ProxySameWithRemoteName";

    Proxy_Property() = default;
    // Level 0, no next hop.
    Proxy_Property(const char* host, uint16_t port, ProxyType type, const char* user,
                   const char* password);
    // A deep copy, next hops included.
    Proxy_Property(const Proxy_Property& other);
    ~Proxy_Property();
    // Clears, then deep-copies other, next hops included.
    Proxy_Property& operator=(const Proxy_Property& other);

    // Frees the texts and the next hop's settings; every field back to 0 or null.
    void Clear();
    // Replaces the next hop's settings by a copy of next, one level below this one.
    void SetNextProxy(const Proxy_Property& next);
    // Replaces the host by a copy of host.
    void SetHost(const char* host);

    int level = 0;
    const char* host = nullptr;
    uint16_t port = 0;
    ProxyType type = PROXY_TYPE_NONE;
    const char* user = nullptr;
    const char* password = nullptr;
    Proxy_Property* next = nullptr;

private:
    void CopyFrom(const Proxy_Property& other);
};

} // namespace VQBaseLib
