/*
 * Describes the hue-rotating sprite to scripts. Its factories mirror the usual sprite sources
 * (file, texture, frame, frame name), and the hue is read and set in radians on the sprite they
 * return.
 */
#include "Classes/guiEX/SpriteWithHue.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

const eng::BindingClass& SpriteWithHueBinding() {
    using S = SpriteWithHue;
    // create and createWithTexture are overloaded, so a cast to the exact signature must pick each
    // form. Forms sharing a script name differ in argument count: 1 or 2 for create, 1 or 3 for
    // createWithTexture, so a rectangle for a texture needs the rotated flag too.
    static const eng::BindingClass binding =
        mobrelClass<SpriteWithHue>("SpriteWithHue")
            .base("eng.Sprite")
            .doc("A sprite whose colours are rotated around the grey axis by a hue angle; "
                 "opacity fades it, tint does not change it.")
            .function<static_cast<S* (*)(const std::string&)>(&S::create),
                      static_cast<S* (*)(const std::string&, const eng::Rect&)>(&S::create)>(
                "create", "file [, rect]; nil when the file cannot be loaded")
            .function<static_cast<S* (*)(eng::Texture2D*)>(&S::createWithTexture),
                      static_cast<S* (*)(eng::Texture2D*, const eng::Rect&, bool)>(
                          &S::createWithTexture)>("createWithTexture",
                                                  "texture [, rect, rotated]; nil for nil")
            .function<&S::createWithSpriteFrame>("createWithSpriteFrame", "frame; nil for nil")
            .function<&S::createWithSpriteFrameName>(
                "createWithSpriteFrameName",
                "a frame name of the sprite-frame cache; nil if unknown")
            .function<&S::getHue>("getHue", "radians")
            .function<&S::setHue>("setHue", "radians: 2 pi / 3 turns red into green")
            .build();
    return binding;
}
