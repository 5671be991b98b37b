/*
 * Checks one parsed query against a RequestForm and hands out its decoded values. check() goes
 * from presence to signature to time and stops at the first failure, so an answer about the time
 * is given only once the signature, if the form has one, has matched. The query and the signing
 * key are held by reference and must outlive the request.
 */
#include "devserver/AccountRequest.h"

#include "devserver/AccountReply.h"
#include "devserver/Crypto.h"

namespace devserver {

namespace {

// Decimal seconds as the client prints them: an optional minus sign and at
// most 18 digits, so the value and the window's arithmetic fit in 64 bits.
bool parseSeconds(const std::string& text, int64_t& seconds) {
    size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    // A lone "-" is all sign and no digits, so it is refused like an empty text.
    if (text.size() == digits || text.size() - digits > 18) return false;
    int64_t value = 0;
    for (size_t i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    seconds = digits ? -value : value;
    return true;
}

} // namespace

AccountRequest::AccountRequest(const QueryString& query, const std::string& signingKey,
                               int timeWindowSeconds, int64_t now)
    : m_query(query), m_signingKey(signingKey), m_timeWindowSeconds(timeWindowSeconds), m_now(now) {
}

int AccountRequest::check(const RequestForm& form) const {
    for (std::string_view name : form.required)
        if (!m_query.has(name)) return kMalformed;
    bool isSigned = !form.signedValues.empty();
    if (isSigned && !m_query.has("key")) return kMalformed;
    int64_t time = 0;
    if (form.timed && !parseSeconds(value("time"), time)) return kMalformed;
    if (isSigned && !signatureMatches(form)) return kBadSignature;
    // Both ends are inside the window: with 300 seconds and a clock at 1000, times 700 to 1300
    // pass and 699 fails.
    if (form.timed && m_timeWindowSeconds > 0 &&
        (time < m_now - m_timeWindowSeconds || time > m_now + m_timeWindowSeconds))
        return kTimeOutOfWindow;
    return kSuccess;
}

const std::string& AccountRequest::value(std::string_view name) const {
    // Static, since the caller gets a reference that must stay valid after the return.
    static const std::string kAbsent;
    const std::string* found = m_query.find(name);
    return found ? *found : kAbsent;
}

bool AccountRequest::signatureMatches(const RequestForm& form) const {
    std::string input;
    for (std::string_view name : form.signedValues)
        input += value(name);
    input += m_signingKey;
    return sameSecret(md5Hex(input), value("key"));
}

} // namespace devserver
