#include "engine/script/LuaUiBindings.h"

#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/script/LuaBindingKit.h"
#include "engine/script/LuaEngineClasses.h"
#include "engine/ui/Scale9Sprite.h"

namespace eng {

namespace {

// The short forms scripts call without insets: the middle third stretches.
Scale9Sprite* scale9FromFile(const std::string& file) { return Scale9Sprite::create(file); }
Scale9Sprite* scale9FromFrame(SpriteFrame* frame) {
    return Scale9Sprite::createWithSpriteFrame(frame);
}
Scale9Sprite* scale9FromFrameName(const std::string& name) {
    return Scale9Sprite::createWithSpriteFrameName(name);
}

const BindingClass& scale9SpriteClass() {
    using S = Scale9Sprite;
    static const BindingClass binding =
        engineClass<Scale9Sprite>("Scale9Sprite", "eng.ColorNode")
            .doc("A texture region in nine parts: corners keep their size, edges and centre "
                 "stretch to the preferred size. Cap insets are the centre as {x, y, width, "
                 "height} from the region's top left; {0, 0, 0, 0} means the middle third.")
            .function<&scale9FromFile,
                      static_cast<Scale9Sprite* (*)(const std::string&, const Rect&)>(&S::create),
                      static_cast<Scale9Sprite* (*)(const std::string&, const Rect&, const Rect&)>(
                          &S::create)>(
                "create", "file [, [rect of the file,] capInsets]; nil when the file cannot be "
                          "loaded")
            .function<&scale9FromFrame, &S::createWithSpriteFrame>("createWithSpriteFrame",
                                                                   "frame [, capInsets]")
            .function<&scale9FromFrameName, &S::createWithSpriteFrameName>(
                "createWithSpriteFrameName",
                "a frame name of the sprite-frame cache [, capInsets]; nil if unknown")
            .function<&S::setPreferredSize>("setPreferredSize",
                                            "{width, height}: the content size it fills")
            .function<&S::getPreferredSize>("getPreferredSize", "")
            .function<&S::setCapInsets>("setCapInsets", "{x, y, width, height}")
            .function<&S::getCapInsets>("getCapInsets", "as set")
            .function<&S::getOriginalSize>("getOriginalSize", "the region's untrimmed size")
            .build();
    return binding;
}

} // namespace

const std::vector<const BindingClass*>& uiBindingClasses() {
    static const std::vector<const BindingClass*> classes = {&scale9SpriteClass()};
    return classes;
}

} // namespace eng
