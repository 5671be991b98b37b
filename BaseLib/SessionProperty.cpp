/*
 * Gives each session description its own heap copies of its host texts. Constructors duplicate
 * through copyText and the destructor releases with free, so no two objects share a text.
 */
#include "BaseLib/SessionProperty.h"

#include <cstdlib>
#include <cstring>

namespace VQBaseLib {

namespace {

// strdup must not be given null, so an absent host stays null.
char* copyText(const char* text) { return text == nullptr ? nullptr : strdup(text); }

} // namespace

_Session_Property::_Session_Property(const char* host, uint16_t port, int socketType, int option)
    : host(copyText(host)), port(port), socketType(socketType), option(option) {}

_Session_Property::_Session_Property(const char* host, uint16_t port, const char* secondHost,
                                     uint16_t secondPort, int socketType, int option)
    : host(copyText(host)), port(port), secondHost(copyText(secondHost)), secondPort(secondPort),
      socketType(socketType), option(option) {}

_Session_Property::_Session_Property(const _Session_Property& other)
    : host(copyText(other.host)), port(other.port), secondHost(copyText(other.secondHost)),
      secondPort(other.secondPort), socketType(other.socketType), option(other.option) {}

_Session_Property::~_Session_Property() {
    // free matches strdup, accepts null, and needs the cast because the members point to const.
    free(const_cast<char*>(host));
    free(const_cast<char*>(secondHost));
}

_Session_Property& _Session_Property::operator=(const _Session_Property& other) {
    // Copying before freeing keeps self-assignment valid, when other.host is the very text about
    // to be freed.
    char* copy = copyText(other.host);
    free(const_cast<char*>(host));
    host = copy;
    port = other.port;
    socketType = other.socketType;
    option = other.option;
    return *this;
}

} // namespace VQBaseLib
