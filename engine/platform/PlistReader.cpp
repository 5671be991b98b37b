/*
 * Parses an XML property list into a tree of PlistValue. The file readers load bytes through
 * FileUtils, and Parse builds the XML document, steps inside the plist element and hands the top
 * value to ReadValue. That function sends arrays and dictionaries to readers that call it again
 * for each child, and everything else to ReadScalar. One bad element makes every level return
 * false, and Parse then logs a line and drops the partial tree for a value of type None.
 */
#include "engine/platform/PlistReader.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {

using tinyxml2::XMLElement;

// The XML parser refuses documents nested deeper than its own limit
// (TINYXML2_MAX_ELEMENT_DEPTH); this bound keeps reading (and the script
// conversion) off the end of the stack should a parser version not.
constexpr int kMaxDepth = TINYXML2_MAX_ELEMENT_DEPTH;

// GetText() gives null for an element without text, such as an empty string element, which is read
// here as "".
const char* TextOf(const XMLElement* element) {
    const char* text = element->GetText();
    return text ? text : "";
}

int Base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// White space is skipped as property lists wrap their data lines; decoding
// stops at the padding.
bool DecodeBase64(const char* text, std::string& bytes) {
    unsigned int bits = 0;
    int count = 0;
    for (const char* c = text; *c && *c != '='; ++c) {
        if (strchr(" \t\r\n", *c)) continue;
        int digit = Base64Digit(*c);
        if (digit < 0) return false;
        // Each digit adds six bits, and a byte is taken from the top as soon as eight are waiting.
        // For "TQ==" the digits 19 and 16 give 1232 in twelve bits; shifted right by 4 that is 77,
        // the letter M, and the four bits left over are dropped. The mask removes bits of bytes
        // already written.
        bits = (bits << 6) | static_cast<unsigned int>(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return true;
}

bool ParseInteger(const char* text, int64_t& value) {
    // strtoll reports an out-of-range number only through errno and does not clear it on success,
    // so an old error would otherwise look like a failure here.
    errno = 0;
    char* end = nullptr;
    value = strtoll(text, &end, 10);
    return end != text && errno == 0;
}

bool ParseReal(const char* text, double& value) {
    char* end = nullptr;
    value = strtod(text, &end);
    // An unmoved end pointer means no number was found, so an empty element is malformed.
    return end != text;
}

bool ReadValue(const XMLElement* element, int depth, PlistValue& value);

bool ReadArray(const XMLElement* element, int depth, PlistValue& value) {
    value.type = PlistValue::Type::Array;
    for (const XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        // The child is appended first and filled in place. The reference stays valid during the
        // recursion, which grows only the child's own containers.
        value.array.emplace_back();
        if (!ReadValue(child, depth + 1, value.array.back())) return false;
    }
    return true;
}

// Keys and values alternate; a key without a value is malformed.
bool ReadDictionary(const XMLElement* element, int depth, PlistValue& value) {
    value.type = PlistValue::Type::Dictionary;
    for (const XMLElement* key = element->FirstChildElement(); key;
         key = key->NextSiblingElement()) {
        const XMLElement* item = key->NextSiblingElement();
        if (strcmp(key->Name(), "key") != 0 || !item) return false;
        // Entries are appended without looking for an earlier one, so a repeated key gives two
        // entries.
        value.dictionary.emplace_back(TextOf(key), PlistValue());
        if (!ReadValue(item, depth + 1, value.dictionary.back().second)) return false;
        // Stepping onto the value lets the loop's own advance land on the next key.
        key = item;
    }
    return true;
}

bool ReadScalar(const char* name, const char* text, PlistValue& value) {
    using Type = PlistValue::Type;
    if (strcmp(name, "string") == 0 || strcmp(name, "date") == 0) {
        // Only "string" and "date" get here, so the first letter tells them apart.
        value.type = name[0] == 's' ? Type::String : Type::Date;
        value.text = text;
        return true;
    }
    if (strcmp(name, "integer") == 0) {
        value.type = Type::Integer;
        return ParseInteger(text, value.integer);
    }
    if (strcmp(name, "real") == 0) {
        value.type = Type::Real;
        return ParseReal(text, value.real);
    }
    if (strcmp(name, "true") == 0 || strcmp(name, "false") == 0) {
        value.type = Type::Boolean;
        value.boolean = name[0] == 't';
        return true;
    }
    if (strcmp(name, "data") == 0) {
        value.type = Type::Data;
        return DecodeBase64(text, value.text);
    }
    // An element name that is not known fails the whole document.
    return false;
}

bool ReadValue(const XMLElement* element, int depth, PlistValue& value) {
    // The top value has depth 0 and each level of nesting adds one.
    if (depth > kMaxDepth) return false;
    const char* name = element->Name();
    if (strcmp(name, "array") == 0) return ReadArray(element, depth, value);
    if (strcmp(name, "dict") == 0) return ReadDictionary(element, depth, value);
    return ReadScalar(name, TextOf(element), value);
}

// The elements and their text belong to the local document, so the readers copy strings into the
// value before it goes away. The plist wrapper is optional: a root of another name is read as the
// value itself. A wrapper with nothing inside leaves root null and counts as invalid.
PlistValue Parse(const char* xml, size_t length, const std::string& what) {
    tinyxml2::XMLDocument document;
    PlistValue value;
    const XMLElement* root = nullptr;
    if (document.Parse(xml, length) == tinyxml2::XML_SUCCESS) root = document.RootElement();
    if (root && strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    if (!root || !ReadValue(root, 0, value)) {
        log("PlistReader: %s is not a valid property list", what.c_str());
        return {};
    }
    return value;
}

} // namespace

PlistValue readPlistFile(const std::string& name) {
    Data data = FileUtils::getInstance()->getDataFromFile(name);
    if (data.isNull()) {
        log("PlistReader: cannot read %s", name.c_str());
        return {};
    }
    return Parse(reinterpret_cast<const char*>(data.bytes()), data.size(), name);
}

PlistValue readPlist(const std::string& xml) { return Parse(xml.data(), xml.size(), "the text"); }

PlistValue readPlistArrayFile(const std::string& name) {
    PlistValue value = readPlistFile(name);
    if (value.type == PlistValue::Type::Array) return value;
    // Type None means readPlistFile has already logged the reason, so only a wrong type is logged
    // here.
    if (value.type != PlistValue::Type::None)
        log("PlistReader: %s does not hold an array", name.c_str());
    // The result has type Array even on failure, so a caller can walk it without checking the
    // type.
    PlistValue empty;
    empty.type = PlistValue::Type::Array;
    return empty;
}

} // namespace eng
