/*
 * Gives scripts a progress bar drawn by stretching a nine-part sprite. A bar comes from create,
 * with a sprite or an image file, or from the constructor followed by initWithSprite.
 * setPercentage drives the drawing, and colour and opacity are read from and written to the
 * sprite, not kept by the bar.
 */
#include "Classes/guiEX/CustomProgressTimer.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/ui/Scale9Sprite.h"

namespace {

using P = CustomProgressTimer;

// The caller supplies a sprite it has already made; the size is that of the bar.
constexpr auto kCreateWithSprite = static_cast<P* (*)(eng::Scale9Sprite*, eng::Size)>(&P::create);
// Shares the script name create with the sprite form; a string as the first argument belongs here.
constexpr auto kCreateWithFile = static_cast<P* (*)(const std::string&, eng::Size)>(&P::create);

} // namespace

const eng::BindingClass& CustomProgressTimerBinding() {
    // setPercentage clamps, so 130 becomes 100 and -5 becomes 0. setDimensions changes nothing on
    // screen until the percentage next changes, so a script that resizes a bar sets the percentage
    // afterwards.
    static const eng::BindingClass binding =
        mobrelPrefixedClass<CustomProgressTimer>("CustomProgressTimer")
            .base("eng.ColorNode")
            .doc("A progress bar (0 to 100) stretching a nine-part sprite from the left edge "
                 "(the right in reverse).")
            .constructor("a bar without a sprite; initWithSprite sets it")
            .function<kCreateWithSprite, kCreateWithFile>(
                "create", "Scale9Sprite or image file, {width, height}; nil when it cannot be made")
            .function<&P::getColor>("getColor", "the sprite's {r, g, b}")
            .function<&P::getDimensions>("getDimensions", "{width, height}")
            .function<&P::getOpacity>("getOpacity", "the sprite's")
            .function<&P::getPercentage>("getPercentage", "")
            .function<&P::getScale9Sprite>("getScale9Sprite", "")
            .function<&P::initWithSprite>("initWithSprite", "Scale9Sprite, {width, height}")
            .function<&P::isOpacityModifyRGB>("isOpacityModifyRGB", "false")
            .function<&P::isReverseDirection>("isReverseDirection", "")
            .function<&P::setColor>("setColor", "on the sprite")
            .function<&P::setDimensions>("setDimensions", "taken at the next percentage change")
            .function<&P::setOpacity>("setOpacity", "on the sprite")
            .function<&P::setOpacityModifyRGB>("setOpacityModifyRGB", "no effect")
            .function<&P::setPercentage>("setPercentage", "clamped to 0 ... 100")
            .function<&P::setReverseDirection>("setReverseDirection", "grow from the right edge")
            .function<&P::setReverseProgress>("setReverseProgress", "grow from the right edge")
            .function<&P::setSprite>("setSprite", "Scale9Sprite; the previous one leaves the bar")
            .build();
    return binding;
}
