// The server's message layouts are the demo's protocol table
// (examples/demo/network/Protocol.xml), read here as the client reads it:
// each element _<mode>_<action>, its first child the request's layout, its
// second the response's, a quoted list of fields. An edit to one side alone
// fails here.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "devserver/GameProtocol.h"

namespace devserver_test {
namespace {

using devserver::GameProtocol;
using Fields = std::vector<std::string>;

struct TableEntry {
    Fields request;
    Fields response;
};

// The quoted items of a layout: "['name:s32', 'version:u4']" gives
// {"name:s32", "version:u4"}; no text gives none.
Fields quotedItems(const tinyxml2::XMLElement* layout) {
    Fields items;
    std::string text = layout && layout->GetText() ? layout->GetText() : "";
    for (size_t open = text.find('\''); open != std::string::npos;) {
        size_t close = text.find('\'', open + 1);
        if (close == std::string::npos) break;
        items.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('\'', close + 1);
    }
    return items;
}

std::map<std::string, TableEntry> readTable(const char* path) {
    std::map<std::string, TableEntry> table;
    tinyxml2::XMLDocument document;
    if (document.LoadFile(path) != tinyxml2::XML_SUCCESS || !document.RootElement()) return table;
    for (const tinyxml2::XMLElement* entry = document.RootElement()->FirstChildElement(); entry;
         entry = entry->NextSiblingElement()) {
        const tinyxml2::XMLElement* request = entry->FirstChildElement();
        const tinyxml2::XMLElement* response = request ? request->NextSiblingElement() : nullptr;
        table[entry->Name()] = {quotedItems(request), quotedItems(response)};
    }
    return table;
}

std::string keyOf(const GameProtocol::Message& message) {
    return "_" + std::to_string(message.mode) + "_" + std::to_string(message.action);
}

// Every message the server reads or writes is in the table with the same
// fields in the same order, and the server speaks every message the table
// has.
TEST(ProtocolLayouts, TheServerPlaysTheDemoTable) {
    std::map<std::string, TableEntry> table = readTable(MOBREL_DEMO_PROTOCOL);
    ASSERT_FALSE(table.empty()) << "cannot read " << MOBREL_DEMO_PROTOCOL;
    std::set<std::string> spoken;
    for (const GameProtocol::Message& message : GameProtocol::messages()) {
        std::string key = keyOf(message);
        spoken.insert(key);
        auto found = table.find(key);
        ASSERT_NE(found, table.end()) << key << " (" << message.name << ") is not in the table";
        EXPECT_EQ(message.request.notation(), found->second.request) << key << " request";
        EXPECT_EQ(message.response.notation(), found->second.response) << key << " response";
    }
    for (const auto& entry : table)
        EXPECT_EQ(spoken.count(entry.first), 1u) << entry.first << " is not spoken by the server";
}

} // namespace
} // namespace devserver_test
