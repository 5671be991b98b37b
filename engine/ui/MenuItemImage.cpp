/*
 * Loads up to three image files and hands the sprites to the node-based item, giving up as a whole
 * when a needed one fails.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace eng {

namespace {

// The sprite of a named file; `loaded` turns false when a named file fails.
Sprite* spriteOfFile(const std::string& file, bool& loaded) {
    if (file.empty()) return nullptr;
    Sprite* sprite = Sprite::create(file);
    if (!sprite) loaded = false;
    return sprite;
}

} // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    // An empty normal name counts as a failure from the start; empty selected or disabled names
    // leave the flag alone.
    bool loaded = !normalFile.empty();
    Sprite* normal = spriteOfFile(normalFile, loaded);
    Sprite* selected = spriteOfFile(selectedFile, loaded);
    Sprite* disabled = spriteOfFile(disabledFile, loaded);
    if (!loaded) return nullptr;
    // The check above guarantees the normal node here.
    auto* item = new MenuItemImage();
    item->initWithNodes(normal, selected, disabled, std::move(callback));
    item->autorelease();
    return item;
}

} // namespace eng
