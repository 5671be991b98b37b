/*
 * Manages a linked chain of hop settings in which each node owns its three texts and the node
 * behind it. Copying and clearing both recurse along next, so the chain must never form a loop.
 */
#include "BaseLib/ProxyProperty.h"

#include <cstdlib>
#include <cstring>

namespace VQBaseLib {

namespace {

char* copyText(const char* text) { return text == nullptr ? nullptr : strdup(text); }

void freeText(const char*& text) {
    // strdup allocates with malloc, so the texts need free rather than delete.
    free(const_cast<char*>(text));
    text = nullptr;
}

} // namespace

Proxy_Property::Proxy_Property(const char* host, uint16_t port, ProxyType type, const char* user,
                               const char* password)
    : host(copyText(host)), port(port), type(type), user(copyText(user)),
      password(copyText(password)) {}

Proxy_Property::Proxy_Property(const Proxy_Property& other) { CopyFrom(other); }

Proxy_Property::~Proxy_Property() { Clear(); }

Proxy_Property& Proxy_Property::operator=(const Proxy_Property& other) {
    // Without this test Clear would free the very texts that CopyFrom reads next.
    if (this == &other) return *this;
    Clear();
    CopyFrom(other);
    return *this;
}

void Proxy_Property::Clear() {
    freeText(host);
    freeText(user);
    freeText(password);
    delete next;
    next = nullptr;
    level = 0;
    port = 0;
    type = PROXY_TYPE_NONE;
}

void Proxy_Property::SetNextProxy(const Proxy_Property& nextHop) {
    // Copied before the old hop is deleted, so nextHop may be that old hop itself.
    auto* copy = new Proxy_Property(nextHop);
    copy->level = level + 1;
    delete next;
    next = copy;
}

void Proxy_Property::SetHost(const char* text) {
    // Copied first, since text may point into the current host.
    char* copy = copyText(text);
    freeText(host);
    host = copy;
}

// Overwrites the pointers without freeing them, so it may run only on a new or cleared object.
void Proxy_Property::CopyFrom(const Proxy_Property& other) {
    level = other.level;
    host = copyText(other.host);
    port = other.port;
    type = other.type;
    user = copyText(other.user);
    password = copyText(other.password);
    next = other.next == nullptr ? nullptr : new Proxy_Property(*other.next);
}

} // namespace VQBaseLib
