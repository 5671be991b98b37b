/*
 * Lets scripts create labels whose glyphs carry a coloured outline. create takes all settings at
 * once; an object from the constructor needs initWithString with the same arguments before it has
 * text.
 */
#include "Classes/guiEX/LabelFX.h"
#include "Classes/lua/MobrelBindings.h"

const eng::BindingClass& LabelFXBinding() {
    // setColor changes the text, while setColor2 leaves the text as it is and changes the node's
    // colour. A shadow size of 0 gives a label without an outline.
    static const eng::BindingClass binding =
        mobrelClass<LabelFX>("LabelFX")
            .base("eng.LabelTTF")
            .doc("A system-font label with a coloured outline (the shadow) of a given thickness "
                 "around its glyphs.")
            .constructor("an empty label; initWithString sets it up")
            .function<&LabelFX::create>(
                "create",
                "text, font, size, {width, height}, hAlign, vAlign, shadow size (pixels, 0 for "
                "none), shadow {r, g, b, a}")
            .function<&LabelFX::description>("description", "an empty text")
            .function<&LabelFX::initWithString>("initWithString", "the arguments of create; true")
            .function<&LabelFX::setColor>("setColor", "{r, g, b}: the text colour")
            .function<&LabelFX::setColor2>("setColor2",
                                           "{r, g, b}, {r, g, b}: the node's colour only; the "
                                           "text keeps its colour")
            .function<&LabelFX::setShadowColor>("setShadowColor",
                                                "{r, g, b, a}: the outline's, from the next frame")
            .function<&LabelFX::setString>("setString", "UTF-8 text")
            .function<&LabelFX::updateColor>("updateColor", "")
            .build();
    return binding;
}
