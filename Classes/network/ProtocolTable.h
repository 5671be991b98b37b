#pragma once

// The protocol table: for each game message (named "_<mode>_<action>") the
// field layouts the scripts read and write it by, loaded from the XML asset
// "network/Protocol.xml" (packed or plain). Each entry of the file is an
// element under the root whose first and second child elements hold the two
// layouts in a quoted-list notation ("['a', 'b']"), kept here reduced to
// space-separated tokens ("[ a b ]"). Main thread only.

#include <cstddef>
#include <map>
#include <string>

// One table entry; either layout may be empty.
struct NetParser {
    std::string firstLayout;
    std::string secondLayout;
};

class ProtocolTable {
public:
    // The asset the table is loaded from, through the engine's search paths.
    static constexpr const char* kFileName = "network/Protocol.xml";
    // The first output buffer when unpacking a packed protocol file.
    static constexpr unsigned int kSizeHint = 4194304;

    // Clears the table and loads it from kFileName. A missing, empty or
    // unpackable file logs "[QVR]:Load protocol failed" and leaves the table
    // empty; a missing one is followed by a line naming every path tried.
    void LoadNetConf();
    // Clears the table and fills it from size bytes of XML at bytes. A document
    // without a root element logs "read root node error" and leaves the table
    // empty; entries without a child element are skipped, a repeated name
    // overwrites the earlier entry.
    void Parse(const char* bytes, size_t size);

    // The layout of the message of mode and action: its first layout when first
    // is set, its second otherwise. Null when the table has no such entry; the
    // text stays valid until the table is loaded again.
    const char* GetNetProtocol(unsigned char mode, unsigned char action, bool first) const;

    // The number of entries.
    size_t size() const { return m_entries.size(); }

private:
    std::map<std::string, NetParser> m_entries;
};

// The tokens of a layout text in quoted-list notation, separated by single
// spaces: brackets are tokens of their own, quotes, commas, spaces and tabs
// between tokens are dropped, and a word without a closing quote ends the
// text. At most 1,023 characters (a longer result is cut); a null text gives
// "". The result lives in one static buffer, valid until the next call.
const char* DecodeNetConfStr(const char* text);
