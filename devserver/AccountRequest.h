#pragma once

// One account request's parameters and the checks every form shares: the
// parameters it must carry, its MD5 signature (the values named by the
// form, as they are, then the signing key) and, for a timed form, how far
// its time may be from the server's clock.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/QueryString.h"

namespace devserver {

struct RequestForm {
    // Every parameter the form must carry, "key" aside.
    std::vector<std::string_view> required;
    // The values signed, in signing order; none for an unsigned form.
    std::vector<std::string_view> signedValues;
    // Whether "time" (decimal seconds since the epoch) must be near the
    // server's clock.
    bool timed = false;
};

class AccountRequest {
public:
    // timeWindowSeconds 0 takes any time.
    AccountRequest(const QueryString& query, const std::string& signingKey, int timeWindowSeconds,
                   int64_t now);

    // kSuccess, or the code of the first check that fails: a parameter
    // missing or a time that is no number (kMalformed), the signature
    // (kBadSignature), then the time (kTimeOutOfWindow).
    int check(const RequestForm& form) const;

    // The decoded value of name; "" when absent.
    const std::string& value(std::string_view name) const;
    bool has(std::string_view name) const { return m_query.has(name); }
    // The server's clock, in seconds since the epoch.
    int64_t now() const { return m_now; }

private:
    bool signatureMatches(const RequestForm& form) const;

    const QueryString& m_query;
    const std::string& m_signingKey;
    int m_timeWindowSeconds;
    int64_t m_now;
};

} // namespace devserver
