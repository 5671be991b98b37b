/*
 * Builds request URLs from query forms and prepares URLs for the log. Values are percent-encoded
 * as they replace a form's %s and %d marks, so an & or = inside a value cannot start a parameter
 * of its own. For the log, UrlForLog first masks query values by parameter name, then replaces the
 * given secrets wherever they still stand. Nothing is kept between calls.
 */
#include "Classes/AccountQuery.h"

#include <algorithm>
#include <iterator>

#include "Classes/MD5.h"

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Names are matched exactly, case included, and the value of an unlisted one is masked, so add
// only parameters whose values may be logged.
const char* const kHarmlessParameters[] = {"a",    "appid", "platform", "server",
                                           "time", "user",  "uid"};

bool IsHarmless(const std::string& name) {
    return std::find(std::begin(kHarmlessParameters), std::end(kHarmlessParameters), name) !=
           std::end(kHarmlessParameters);
}

// "name=value&..." with the values of all but the harmless names masked.
std::string MaskQuery(const std::string& query) {
    std::string masked;
    size_t start = 0;
    // With uid=7&token=ab the first round ends at 5 and copies uid=7, the second ends at 14 and
    // adds token=***; start is then 15 and the loop stops.
    while (start <= query.size()) {
        size_t end = std::min(query.find('&', start), query.size());
        std::string pair = query.substr(start, end - start);
        size_t equals = pair.find('=');
        if (equals != std::string::npos && !IsHarmless(pair.substr(0, equals)))
            pair = pair.substr(0, equals + 1) + "***";
        masked += pair;
        if (end < query.size()) masked += '&';
        start = end + 1;
    }
    return masked;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // An empty text matches everywhere, and as each replacement lengthens the string, the loop
    // would never end.
    if (what.empty()) return;
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

void AppendPercentEncoded(std::string& out, const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    out.reserve(out.size() + value.size());
    // Bytes are read as unsigned, since a negative char would index kHex out of range; a space
    // becomes %20.
    for (unsigned char c : value) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            const char escaped[] = {'%', kHex[c >> 4], kHex[c & 0xf]};
            out.append(escaped, sizeof escaped);
        }
    }
}

// Appends form to out with its placeholders filled.
void AppendFilledForm(std::string& out, const std::string& form,
                      const std::vector<std::string>& values) {
    size_t next = 0;
    for (size_t i = 0; i < form.size(); ++i) {
        bool placeholder =
            form[i] == '%' && i + 1 < form.size() && (form[i + 1] == 's' || form[i + 1] == 'd');
        if (!placeholder) {
            out += form[i];
            continue;
        }
        // Both marks take text alike; too few values leave the later marks empty, and surplus
        // values are ignored.
        if (next < values.size()) AppendPercentEncoded(out, values[next]);
        ++next;
        ++i;
    }
}

} // namespace

std::string PercentEncode(const std::string& value) {
    std::string encoded;
    AppendPercentEncoded(encoded, value);
    return encoded;
}

std::string FillQueryForm(const std::string& form, const std::vector<std::string>& values) {
    std::string filled;
    filled.reserve(form.size() + 64);
    AppendFilledForm(filled, form, values);
    return filled;
}

std::string FillAddressedForm(const std::string& field, const std::string& form,
                              const std::vector<std::string>& values) {
    // If field is h/x?u=%s and form is ?u=%s, only h/x is copied, so the form does not appear
    // twice.
    size_t addressLength = EndsWith(field, form) ? field.size() - form.size() : field.size();
    std::string url;
    url.reserve(field.size() + 128);
    url.append(field, 0, addressLength);
    AppendFilledForm(url, form, values);
    return url;
}

std::string Md5Hex(const std::string& text) { return MD5(text).hexdigest(); }

std::string UrlForLog(const std::string& url, const std::vector<std::string>& secrets) {
    size_t question = url.find('?');
    std::string shown = question == std::string::npos
                            ? url
                            : url.substr(0, question + 1) + MaskQuery(url.substr(question + 1));
    for (const std::string& secret : secrets) {
        ReplaceAll(shown, secret, "***");
        // A secret may stand in the URL as given or encoded, so both spellings are replaced.
        ReplaceAll(shown, PercentEncode(secret), "***");
    }
    return shown;
}
