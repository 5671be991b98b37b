#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The text of the account requests: query values percent-encoded into the
// query forms, the length limit of a signed request, and request addresses
// with their secret values left out for the log. No Lua, no network.

// A signing input or a natively built URL longer than this is refused
// before anything is sent (the account server's clients build both in
// 512-byte buffers).
constexpr size_t kMaxRequestTextLength = 511;

// The value with every byte outside the RFC 3986 unreserved set
// (A-Z a-z 0-9 - . _ ~) written as %XX, upper-case hex.
std::string PercentEncode(const std::string& value);

// The query form (a fixed text with "%s" and "%d" placeholders) with each
// placeholder replaced, in order, by the next value percent-encoded;
// placeholders past the last value stay empty.
std::string FillQueryForm(const std::string& form, const std::vector<std::string>& values);

// An address field holds the account address followed by its query form
// (initAddress composes them). The finished URL: the address as it is, then
// the form filled. The address is never read as a form, so a '%' in it
// stays a '%'.
std::string FillAddressedForm(const std::string& field, const std::string& form,
                              const std::vector<std::string>& values);

// The MD5 of text as 32 lower-case hexadecimal digits.
std::string Md5Hex(const std::string& text);

// The URL as a log line may show it: the value of every query parameter
// other than the plainly harmless ones (a, appid, platform, server, time,
// user, uid) becomes "***", and so does every occurrence of a non-empty
// text of secrets (as it is and percent-encoded) anywhere in the URL, for
// addresses that scripts compose and may carry a secret in the path.
std::string UrlForLog(const std::string& url, const std::vector<std::string>& secrets);
