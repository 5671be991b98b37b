#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace eng {

// A MenuItemSprite whose nodes are sprites of image files.
class MenuItemImage : public MenuItemSprite {
public:
    // An empty file name gives no node for that state. Null when the normal
    // image, or another one that is named, cannot be loaded.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile = "", Callback callback = nullptr);

protected:
    MenuItemImage() = default;
};

} // namespace eng
