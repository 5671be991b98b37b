/*
 * Cuts fields and pieces out of texts and strips HTML from them. Both PARSE_DATA forms rest on
 * findField, which only points into the caller's text; they differ in who supplies the memory for
 * the copy. VQ_API_TRIM_HTML edits its own copy, entities first and tags second.
 */
#include "BaseLib/VQTextParse.h"

#include <cstring>

namespace VQBaseLib {

namespace {

// A view into the searched text, not zero-terminated and valid only as long as that text.
struct Field {
    const char* begin;
    size_t length;
};

// Field number index of text split at separator; length 0 when it is empty or absent.
Field findField(const char* text, int index, char separator) {
    // For "a,,c" split at ',', index 2 gives offset 3 and length 1, while index 1 gives length 0.
    const char* begin = text;
    for (int skipped = 0; skipped < index; ++skipped) {
        // The terminator is no separator: a text has one field only.
        begin = separator == '\0' ? nullptr : std::strchr(begin, separator);
        if (begin == nullptr) return {text, 0};
        ++begin;
    }
    const char* end = std::strchr(begin, separator);
    size_t length = end == nullptr ? std::strlen(begin) : static_cast<size_t>(end - begin);
    return {begin, length};
}

// Ends only if replacements cannot bring entity back for ever; those in kEntities are shorter, so
// text shrinks each pass.
void replaceEveryOccurrence(std::string& text, const std::string& entity,
                            const std::string& replacement) {
    // Each pass searches from the start again, so an entity formed by a replacement goes too.
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity))
        text.replace(at, entity.size(), replacement);
}

void removeTags(std::string& text) {
    for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<')) {
        size_t close = text.find('>', open);
        text.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
    }
}

} // namespace

int VQ_API_PARSE_DATA(const char* text, char* out, int index, char separator) {
    // out is emptied before text is read, so the two must not share memory.
    if (out != nullptr) *out = '\0';
    if (text == nullptr || out == nullptr || index < 0) return -1;
    Field field = findField(text, index, separator);
    if (field.length == 0) return -1;
    std::memcpy(out, field.begin, field.length);
    out[field.length] = '\0';
    return static_cast<int>(field.begin - text);
}

int VQ_API_PARSE_DATA_NEW(const char* text, char** out, int index, char separator) {
    if (out == nullptr) return -1;
    *out = nullptr;
    if (text == nullptr || index < 0) return -1;
    Field field = findField(text, index, separator);
    if (field.length == 0) return -1;
    *out = new char[field.length + 1]();
    std::memcpy(*out, field.begin, field.length);
    return static_cast<int>(field.begin - text);
}

int VQ_getValue(const char* text, char* out, int index, char separator) {
    // With the result dropped, an empty out is what tells the caller that the field is missing.
    VQ_API_PARSE_DATA(text, out, index, separator);
    return 0;
}

std::string VQ_API_TRIM_HTML(std::string text) {
    // The order shows in the result: "&amp;lt;" ends as "&lt;", because the pass for &lt; is
    // already over.
    static const char* const kEntities[][2] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}, {"&apos;", "'"}};
    for (const auto& entity : kEntities)
        replaceEveryOccurrence(text, entity[0], entity[1]);
    // Runs after the entities, so "&lt;b&gt;x" first becomes "<b>x" and then "x".
    removeTags(text);
    return text;
}

std::vector<std::string> VQ_API_STRINGSPLIT(const std::string& text, const std::string& separator,
                                            const std::string& empty) {
    std::vector<std::string> pieces;
    if (text.empty() || separator.empty()) return pieces;
    size_t begin = 0;
    while (true) {
        size_t end = text.find(separator, begin);
        // After a trailing separator begin equals the text's size; substr accepts that and yields
        // a last empty piece.
        std::string piece = text.substr(begin, end == std::string::npos ? end : end - begin);
        pieces.push_back(piece.empty() ? empty : piece);
        if (end == std::string::npos) return pieces;
        begin = end + separator.size();
    }
}

} // namespace VQBaseLib
