/*
 * Splits a query string at each "&", cuts every piece at its first "=", percent-decodes both
 * halves and stores the pair in a map keyed by name. Parsing fills a local QueryString and moves
 * it into the caller's only at the end, so a refused request leaves the output object as it was.
 * Lookups afterwards read that map and hand out pointers into it.
 */
#include "devserver/QueryString.h"

namespace devserver {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool percentDecode(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // The length is tested before the digits are read, so a "%4" at the end of the text is
        // refused without reading past it.
        if (text.size() - i < 3) return false;
        int high = hexDigit(text[i + 1]);
        int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

} // namespace

bool QueryString::parse(std::string_view raw, QueryString& out, std::string& problem) {
    QueryString parsed;
    size_t start = 0;
    // An index equal to the size is still a valid, empty piece: "a=1&" comes round with start 4,
    // skips it, and ends with start 5.
    while (start <= raw.size()) {
        size_t end = raw.find('&', start);
        if (end == std::string_view::npos) end = raw.size();
        std::string_view piece = raw.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        size_t equals = piece.find('=');
        std::string name;
        std::string value;
        if (!percentDecode(piece.substr(0, equals), name) ||
            (equals != std::string_view::npos && !percentDecode(piece.substr(equals + 1), value))) {
            problem = "a bad percent escape";
            return false;
        }
        if (name.empty()) {
            problem = "a parameter without a name";
            return false;
        }
        // Counted before the insert, so a 65th parameter is refused for the count even when it
        // repeats a name.
        if (parsed.m_values.size() == kMaxParameters) {
            problem = "more than " + std::to_string(kMaxParameters) + " parameters";
            return false;
        }
        if (!parsed.m_values.emplace(std::move(name), std::move(value)).second) {
            problem = "a parameter given twice";
            return false;
        }
    }
    out = std::move(parsed);
    return true;
}

const std::string* QueryString::find(std::string_view name) const {
    auto found = m_values.find(name);
    return found == m_values.end() ? nullptr : &found->second;
}

} // namespace devserver
