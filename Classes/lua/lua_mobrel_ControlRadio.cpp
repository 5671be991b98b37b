/*
 * Exposes the check box and radio button control to scripts. A control is made in one step by
 * create, or by the constructor followed by initWithRadioAndBackGroundSprite. Background, check
 * image and title can be set per state, and needsLayout brings what is shown in line with the
 * current state. Touches come in through the four touch wrappers, and a change of selection is
 * reported as an eng.Control event; joining a CRadioGrounp makes its members deselect one another.
 */
#include "Classes/guiEX/CRadioGrounp.h"
#include "Classes/guiEX/ControlRadio.h"
#include "Classes/lua/MobrelBindings.h"
#include "Classes/lua/ScriptTouchCalls.h"
#include "engine/ui/Scale9Sprite.h"

namespace {

using eng::Node;
using eng::Scale9Sprite;
using R = ControlRadio;

// create has four overloads, and a template argument must name one function, so each cast picks
// one by its signature. This is the full form: radio, background, label and label position.
constexpr auto kCreateFull =
    static_cast<R* (*)(Scale9Sprite*, Scale9Sprite*, Node*, unsigned int)>(&R::create);
// The shortest form: the check image alone, with neither background nor label given.
constexpr auto kCreateRadio = static_cast<R* (*)(Scale9Sprite*)>(&R::create);
// The second sprite is the background; a label can still be set later with setTitleLabel.
constexpr auto kCreateWithBackground =
    static_cast<R* (*)(Scale9Sprite*, Scale9Sprite*)>(&R::create);
// The second argument here is the label, not the background, so a script that wants both has to
// use the four-argument form. The label position follows as a number from 0 to 2.
constexpr auto kCreateWithLabel =
    static_cast<R* (*)(Scale9Sprite*, Node*, unsigned int)>(&R::create);

// The colour node's, reached through the control.
uint8_t getOpacity(R* radio) { return radio->getOpacity(); }

} // namespace

// The four create forms bound below take one, two, three and four arguments, so no two of them
// share an argument count; a further form should stay as easy to tell apart.
const eng::BindingClass& ControlRadioBinding() {
    // The per-state getters differ for a state that has nothing of its own:
    // getBackgroundSpriteForState and getTitleForState fall back to the normal state's,
    // getRadioSpriteForState returns nil. setSelected sends value changed for a real change, so
    // selecting a selected control sends nothing. With single select on, a touch leaves a selected
    // control selected unless setCanGiveup allows it. With setIgnorebyMoved on, a touch whose
    // container moved 20 points is still a tap, and one that moved 21 is not.
    static const eng::BindingClass binding =
        mobrelPrefixedClass<ControlRadio>("ControlRadio")
            .base("eng.Control")
            .doc("A check box or radio button: background, check image (shown while selected) "
                 "and title per state; events as eng.Control's.")
            .constructor("an uninitialised control; initWithRadioAndBackGroundSprite sets it up")
            .function<kCreateRadio, kCreateWithBackground, kCreateWithLabel, kCreateFull>(
                "create",
                "radio [, background]; or radio, label, label position; or radio, background, "
                "label, label position (0 keep, 1 centred, 2 beside)")
            .function<&R::doesAdjustBackgroundImage>("doesAdjustBackgroundImage", "")
            .function<&R::getBackgroundSprite>("getBackgroundSprite", "the one shown now")
            .function<&R::getBackgroundSpriteForState>("getBackgroundSpriteForState",
                                                       "state's, else the normal one's")
            .function<&R::getCanGiveup>("getCanGiveup", "")
            .function<&R::getCurrentTitle>("getCurrentTitle", "")
            .function<&R::getCurrentTitleColor>("getCurrentTitleColor", "{r, g, b}")
            .function<&R::getGrounpId>("getGrounpId", "")
            .function<&R::getHorizontalOrigin>("getHorizontalOrigin", "")
            .function<&R::getIgnorebyMoved>("getIgnorebyMoved", "")
            .function<&R::getLabelAnchorPoint>("getLabelAnchorPoint", "{x, y}")
            .function<&R::getLabelPosition>("getLabelPosition", "0 keep, 1 centred, 2 beside")
            .objectFunction<&getOpacity>("getOpacity", "0 ... 255")
            .function<&R::getPreferredSize>("getPreferredSize", "{width, height}")
            .function<&R::getRadioScale9Enabled>("getRadioScale9Enabled", "")
            .function<&R::getRadioSprite>("getRadioSprite", "the check image in use")
            .function<&R::getRadioSpriteForState>("getRadioSpriteForState",
                                                  "the state's own, else nil")
            .function<&R::getSingleSelect>("getSingleSelect", "")
            .function<&R::getTitleColorForState>("getTitleColorForState", "{r, g, b}")
            .function<&R::getTitleForState>("getTitleForState", "state's, else the normal one's")
            .function<&R::getTitleLabel>("getTitleLabel", "")
            .function<&R::getTitleLabelForState>("getTitleLabelForState", "")
            .function<&R::getVerticalMargin>("getVerticalMargin", "")
            .function<&R::initWithRadioAndBackGroundSprite>(
                "initWithRadioAndBackGroundSprite", "radio, background, label, label position")
            .function<&R::needsLayout>("needsLayout", "bring the look in line with the state")
            .objectFunction<&touchBeganAt<R>>("onTouchBegan", "{x, y}: true when claimed")
            .objectFunction<&touchCancelledAt<R>>("onTouchCancelled", "{x, y}")
            .objectFunction<&touchEndedAt<R>>("onTouchEnded", "{x, y}")
            .objectFunction<&touchMovedAt<R>>("onTouchMoved", "{x, y}")
            .function<&R::setAdjustBackgroundImage>("setAdjustBackgroundImage", "")
            .function<&R::setBackgroundSprite>("setBackgroundSprite", "")
            .function<&R::setBackgroundSpriteForState>("setBackgroundSpriteForState",
                                                       "Scale9Sprite, state")
            .function<&R::setCanGiveup>("setCanGiveup",
                                        "a selected single-select control deselects by touch")
            .function<&R::setGroup>("setGroup", "CRadioGrounp: join it")
            .function<&R::setGroupId>("setGroupId", "")
            .function<&R::setIgnorebyMoved>("setIgnorebyMoved",
                                            "a touch whose container moved over 20 points is "
                                            "no tap")
            .function<&R::setLabelAnchorPoint>("setLabelAnchorPoint", "{x, y}")
            .function<&R::setLabelPosition>("setLabelPosition", "0 keep, 1 centred, 2 beside")
            .function<&R::setMargins>("setMargins", "horizontal origin, vertical margin")
            .function<&R::setOpacity>("setOpacity", "0 ... 255, also on every child")
            .function<&R::setPreferredSize>("setPreferredSize", "{width, height}")
            .function<&R::setRadioScale9Enabled>("setRadioScale9Enabled", "")
            .function<&R::setRadioSprite>("setRadioSprite", "")
            .function<&R::setRadioSpriteForState>("setRadioSpriteForState", "Scale9Sprite, state")
            .function<&R::setSelected>("setSelected", "value changed when it changes")
            .function<&R::setSingleSelect>("setSingleSelect", "")
            .function<&R::setTitleColorForState>("setTitleColorForState", "{r, g, b}, state")
            .function<&R::setTitleForState>("setTitleForState", "title, state")
            .function<&R::setTitleLabel>("setTitleLabel", "")
            .function<&R::setTitleLabelForState>("setTitleLabelForState", "node, state")
            .build();
    return binding;
}
