/*
 * Turns the protocol XML into a lookup table of field layouts. LoadNetConf() finds and unpacks the
 * file, Parse() walks the entries under the root, and the layout texts pass through
 * DecodeNetConfStr() before they are stored under the entry's element name. GetNetProtocol()
 * rebuilds that name from mode and action to find them again.
 */
#include "Classes/network/ProtocolTable.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/PackedData.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

constexpr size_t kMaxLayoutLength = 1023;

bool IsSeparator(char c) { return c == '\'' || c == ',' || c == ' ' || c == '\t'; }

// The tokens of text, each followed by one space; scanning stops once the
// output passes the layout limit.
std::string Tokens(const char* text) {
    std::string out;
    const char* p = text;
    // The limit is tested between tokens, so the last one may run past it; DecodeNetConfStr()
    // makes the final cut.
    while (*p && out.size() <= kMaxLayoutLength) {
        if (*p == '[' || *p == ']') {
            out += *p++;
            out += ' ';
        } else if (IsSeparator(*p)) {
            ++p;
        } else {
            // A word runs up to the next quote, keeping spaces, commas and brackets inside it. The
            // quote itself is skipped as a separator in the next round: "['a', 'b']" gives "[ a b
            // ] ".
            const char* quote = strchr(p, '\'');
            if (!quote) break;
            out.append(p, quote);
            out += ' ';
            p = quote;
        }
    }
    return out;
}

std::string ElementLayout(const tinyxml2::XMLElement* element) {
    // The returned string is a copy, which the second layout needs: decoding it overwrites the
    // static buffer that held the first. A missing element gives an empty layout.
    return element ? DecodeNetConfStr(element->GetText()) : "";
}

// Every file the table was looked for as, in the order tried, so that a game
// shipping it in the wrong place can tell where it is expected.
void LogSearchedPaths(const std::vector<std::string>& searchPaths) {
    eng::LogLine line;
    line.add("[qvr]LoadNetConf: ").add(ProtocolTable::kFileName);
    line.add(" not found in the search paths");
    if (searchPaths.empty()) line.add("; none are set");
    const char* separator = "; tried ";
    for (const std::string& directory : searchPaths) {
        line.add(separator).add(directory).add(ProtocolTable::kFileName);
        separator = ", ";
    }
    line.write();
}

} // namespace

const char* DecodeNetConfStr(const char* text) {
    static char result[kMaxLayoutLength + 1];
    std::string tokens = Tokens(text ? text : "");
    if (!tokens.empty() && tokens.back() == ' ') tokens.pop_back();
    // One byte of the 1,024 is left for the closing zero.
    size_t length = std::min(tokens.size(), kMaxLayoutLength);
    memcpy(result, tokens.data(), length);
    result[length] = '\0';
    return result;
}

void ProtocolTable::LoadNetConf() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    std::string path = files->fullPathForFilename(kFileName);
    // Cleared before the file is read, so a failed reload also ends the old table and the texts
    // handed out from it.
    m_entries.clear();
    eng::Data data = getDataFromFile(path, true, kSizeHint);
    if (data.size() == 0) {
        eng::log("[QVR]:Load protocol failed");
        // An empty path means the lookup found no file; one that was found but gave no data gets
        // just the line above.
        if (path.empty()) LogSearchedPaths(files->getSearchPaths());
        return;
    }
    Parse(reinterpret_cast<const char*>(data.bytes()), data.size());
}

void ProtocolTable::Parse(const char* bytes, size_t size) {
    m_entries.clear();
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(bytes, size);
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (!root) {
        eng::log("read root node error");
        return;
    }
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement(); entry;
         entry = entry->NextSiblingElement()) {
        const tinyxml2::XMLElement* first = entry->FirstChildElement();
        if (!first) continue;
        NetParser& parser = m_entries[entry->Name()];
        parser.firstLayout = ElementLayout(first);
        parser.secondLayout = ElementLayout(first->NextSiblingElement());
    }
}

const char* ProtocolTable::GetNetProtocol(unsigned char mode, unsigned char action,
                                          bool first) const {
    // The longest key, "_255_255", takes 9 bytes with its zero. Mode 0 and action 2 give "_0_2".
    char key[16];
    snprintf(key, sizeof key, "_%u_%u", unsigned{mode}, unsigned{action});
    auto found = m_entries.find(key);
    if (found == m_entries.end()) return nullptr;
    // An entry with an empty layout returns "", so null means that the entry itself is absent.
    return (first ? found->second.firstLayout : found->second.secondLayout).c_str();
}
