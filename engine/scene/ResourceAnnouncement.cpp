/*
 * Packs an asset's type and name into one fixed stack buffer, sends it as a custom event, and
 * unpacks it again for the listener.
 */
#include "engine/scene/ResourceAnnouncement.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace eng {

bool announceResourceAsset(int type, const std::string& name) {
    if (type < 0 || type > 255) {
        log("[resource] asset type %d cannot be announced: %s", type, name.c_str());
        return false;
    }
    if (name.size() > kMaxResourceAssetName) {
        log("[resource] asset name of %zu bytes is longer than %zu, not announced", name.size(),
            kMaxResourceAssetName);
        return false;
    }
    // Zero-filled, so no terminator is written: the longest name, 1022 bytes, fills bytes 1 to
    // 1022 and byte 1023 stays zero.
    char buffer[kResourceAssetBufferSize] = {};
    buffer[0] = static_cast<char>(type);
    name.copy(buffer + 1, name.size());
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kResourceAssetEvent, buffer);
    return true;
}

bool readResourceAssetAnnouncement(const EventCustom* event, int& type, std::string& name) {
    const char* buffer = event ? static_cast<const char*>(event->getUserData()) : nullptr;
    if (!buffer) return false;
    // Read as unsigned because plain char may be signed, which would turn type 200 into -56.
    type = static_cast<unsigned char>(buffer[0]);
    name.assign(buffer + 1, strnlen(buffer + 1, kResourceAssetBufferSize - 1));
    return true;
}

} // namespace eng
