#pragma once

// The parameters of a request's query string ("a=login&user=al%20ice"),
// percent-decoded. The game's client encodes every byte outside RFC 3986's
// unreserved set, so a raw "+" is a plus sign here, as RFC 3986 has it, and
// never a space (form encoding is not spoken). Decoded values may hold any
// byte, UTF-8 included; checking them is the caller's business.
//
// Refused as malformed: a "%" not followed by two hex digits, a parameter
// without a name, a name given twice (which of the two the signature
// covered would be a guess) and more than kMaxParameters parameters.
// Empty pieces ("a=1&&b=2", a trailing "&") are skipped.

#include <map>
#include <string>
#include <string_view>

namespace devserver {

class QueryString {
public:
    static constexpr size_t kMaxParameters = 64;

    // Parses raw (the part after "?", without it). False with a one-line
    // reason in problem, which never quotes the request's bytes.
    static bool parse(std::string_view raw, QueryString& out, std::string& problem);

    // The decoded value of name, or nullptr when it is absent.
    const std::string* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    size_t size() const { return m_values.size(); }

private:
    std::map<std::string, std::string, std::less<>> m_values;
};

} // namespace devserver
