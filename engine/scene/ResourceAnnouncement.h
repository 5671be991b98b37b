#pragma once

#include <cstddef>
#include <string>

namespace eng {

class EventCustom;

// The custom event by which the engine's loaders announce an asset they have
// just loaded, so that whoever ages out unused assets can track it.
constexpr char kResourceAssetEvent[] = "addResourceAsset";
// The event's user data: byte 0 the asset type, then the name and its zero.
constexpr size_t kResourceAssetBufferSize = 1024;
constexpr size_t kMaxResourceAssetName = kResourceAssetBufferSize - 2;

// Asset types as the announcement carries them.
enum ResourceAssetType : int {
    kAssetTexture = 0,
    kAssetSheet = 1,
    kAssetSheetKeptInUse = 2,
    kAssetArmature = 3,
};

// Dispatches the announcement on the director's event dispatcher. The buffer
// belongs to this call and lives until the dispatch returns: listeners read it
// and keep nothing, so any number of them (none included) is safe. A name
// longer than kMaxResourceAssetName bytes is not announced (one log line):
// a name cut short would track a file that does not exist. False then, or for
// a type outside 0..255.
bool announceResourceAsset(int type, const std::string& name);

// Reads an announcement; false (nothing read) when the event carries no
// buffer. The name is read up to its zero and never past the buffer's end.
bool readResourceAssetAnnouncement(const EventCustom* event, int& type, std::string& name);

} // namespace eng
