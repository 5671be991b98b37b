/*
 * Gives scripts a node that shows a picture through a mask. Mask and picture are set by create or
 * initWithMaskSprite and can be replaced later with setMaskTexture and setSprite; needsLayout
 * places both at the mask's centre.
 */
#include "Classes/guiEX/MaskSprite.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

namespace {

using M = MaskSprite;

// The mask comes first and the picture second in both forms; swapping them still compiles, since
// both have the same type.
constexpr auto kCreateWithSprites =
    static_cast<M* (*)(eng::Sprite*, eng::Sprite*, bool, eng::Vec2)>(&M::create);
// Loads both pictures from files and returns nil to the script when one cannot be loaded.
constexpr auto kCreateWithFiles =
    static_cast<M* (*)(const std::string&, const std::string&, bool, eng::Vec2)>(&M::create);

} // namespace

const eng::BindingClass& MaskSpriteBinding() {
    // A mask alpha of exactly 0.5 counts as not opaque: the picture is hidden there, and shown
    // when inverted. The two location values are stored and read back without moving anything.
    static const eng::BindingClass binding =
        mobrelPrefixedClass<MaskSprite>("MaskSprite")
            .base("eng.Node")
            .doc("A picture shown only where a mask is opaque (alpha above 0.5), or, inverted, "
                 "only where it is not.")
            .constructor("an empty node; initWithMaskSprite sets it up")
            .function<kCreateWithSprites, kCreateWithFiles>(
                "create", "mask, picture (Sprites or image files), inverted, offset {x, y} of the "
                          "mask; nil when a file cannot be loaded")
            .function<&M::getMaskLocation>("getMaskLocation", "stored only")
            .function<&M::getMaskTexture>("getMaskTexture", "")
            .function<&M::getSprite>("getSprite", "the picture")
            .function<&M::getTextureLocation>("getTextureLocation", "stored only")
            .function<&M::initWithMaskSprite>("initWithMaskSprite",
                                              "mask, picture, inverted, offset {x, y}")
            .function<&M::needsLayout>("needsLayout",
                                       "put the picture and the mask at the mask's centre")
            .function<&M::setMaskLocation>("setMaskLocation", "stored only")
            .function<&M::setMaskTexture>("setMaskTexture", "Texture2D; nil: nothing shows")
            .function<&M::setSprite>("setSprite", "the picture; the previous one leaves")
            .function<&M::setTextureLocation>("setTextureLocation", "stored only")
            .build();
    return binding;
}
