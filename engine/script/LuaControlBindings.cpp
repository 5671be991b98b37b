/*
 * Describes three UI control classes to Lua and carries control events back into scripts. A
 * function-local static per class builds its binding description on first use, and
 * controlBindingClasses() hands out pointers to these for registration. Once the classes are
 * registered, installControlScriptEvents() adds the constants and sets the hook on Control. From
 * then on a script's function travels as a handler number: registerControlEventHandler() gives it
 * to the control, and runControlScriptEvent() gets it back with the event to run.
 */
#include "engine/script/LuaControlBindings.h"

#include <lua.hpp>
#include <string>

#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/script/LuaBindingKit.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineClasses.h"
#include "engine/script/LuaHandlerRegistry.h"
#include "engine/script/LuaStack.h"
#include "engine/ui/Control.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/Scale9Sprite.h"

namespace eng {

namespace {

// The states and the events are separate sets of single bits, so events can be added into one
// mask: EVENT_TOUCH_DOWN 1 plus EVENT_TOUCH_UP_INSIDE 32 gives 33. The numbers come from Control's
// enumerators, but the doc text in controlClass() repeats them by hand, so a change to an
// enumerator or a new row here needs the same edit there.
constexpr EngineConstant kControlConstants[] = {
    {"STATE_NORMAL", Control::kStateNormal},
    {"STATE_HIGHLIGHTED", Control::kStateHighlighted},
    {"STATE_DISABLED", Control::kStateDisabled},
    {"STATE_SELECTED", Control::kStateSelected},
    {"EVENT_TOUCH_DOWN", Control::kEventTouchDown},
    {"EVENT_DRAG_INSIDE", Control::kEventDragInside},
    {"EVENT_DRAG_OUTSIDE", Control::kEventDragOutside},
    {"EVENT_DRAG_ENTER", Control::kEventDragEnter},
    {"EVENT_DRAG_EXIT", Control::kEventDragExit},
    {"EVENT_TOUCH_UP_INSIDE", Control::kEventTouchUpInside},
    {"EVENT_TOUCH_UP_OUTSIDE", Control::kEventTouchUpOutside},
    {"EVENT_TOUCH_CANCEL", Control::kEventTouchCancel},
    {"EVENT_VALUE_CHANGED", Control::kEventValueChanged},
};

// The hook that controls call, both to run a handler and to let go of one. It takes the Lua state
// from the engine at the time of the call, so it keeps no state pointer of its own.
void runControlScriptEvent(Control* control, int handler, int event) {
    // existingInstance() returns null when there is no engine, whereas getInstance() would create
    // one here, with a fresh Lua state in which this handler was not registered. A control that
    // calls after destroyInstance() has finished therefore does nothing.
    LuaEngine* engine = LuaEngine::existingInstance();
    if (!engine) return;
    LuaStack* stack = engine->getLuaStack();
    // Event 0 is no event bit, as the bits start at 1, so it serves as the signal to release the
    // handler. The return comes before anything is pushed, which leaves the Lua stack as it was
    // and runs no script.
    if (event == 0) {
        LuaHandlerRegistry::remove(stack->getLuaState(), handler);
        return;
    }
    // The push order is the parameter order of the script function, fn(control, event), and the 2
    // passed to executeFunctionByHandler() counts these two values. Another argument needs both a
    // push here and a higher count.
    LuaValueOf<Control*>::push(stack->getLuaState(), control);
    stack->pushInt(event);
    stack->executeFunctionByHandler(handler, 2);
}

// Bound as a method: the first parameter is the object the script calls it on, the rest are the
// script's arguments. The control gets just the handler number, which goes back to the registry
// when runControlScriptEvent() is called with event 0.
void registerControlEventHandler(Control* control, LuaFunction function, int events) {
    control->registerControlEventHandler(function.handler, events);
}

Control* createControl() { return Control::create(); }

const BindingClass& controlClass() {
    using C = Control;
    // Built on the first call and kept until the program exits, so its address stays valid for the
    // pointer list in controlBindingClasses(). The parent is given by its script name, eng.Layer,
    // which must match the name that class is registered under.
    static const BindingClass binding =
        engineClass<Control>("Control", "eng.Layer")
            .doc("A layer that turns touches into control events. States: STATE_NORMAL 1, "
                 "STATE_HIGHLIGHTED 2, STATE_DISABLED 4, STATE_SELECTED 8. Event bits: "
                 "EVENT_TOUCH_DOWN 1, EVENT_DRAG_INSIDE 2, EVENT_DRAG_OUTSIDE 4, "
                 "EVENT_DRAG_ENTER 8, EVENT_DRAG_EXIT 16, EVENT_TOUCH_UP_INSIDE 32, "
                 "EVENT_TOUCH_UP_OUTSIDE 64, EVENT_TOUCH_CANCEL 128, EVENT_VALUE_CHANGED 256 "
                 "(all on eng.Control).")
            .function<&createControl>("create", "an empty control of size 0 x 0")
            .objectFunction<&registerControlEventHandler>(
                "registerControlEventHandler",
                "fn(control, event), events: the mask of event bits it runs for (replacing "
                "their handlers)")
            .function<&C::unregisterControlEventHandler>("unregisterControlEventHandler",
                                                         "events: mask of event bits")
            .function<&C::sendActionsForControlEvents>(
                "sendActionsForControlEvents",
                "events: mask; runs their handlers, lowest bit first")
            .function<&C::setEnabled>("setEnabled", "false: no touches, state disabled")
            .function<&C::isEnabled>("isEnabled", "")
            .function<&C::setSelected>("setSelected", "")
            .function<&C::isSelected>("isSelected", "")
            .function<&C::setHighlighted>("setHighlighted", "")
            .function<&C::isHighlighted>("isHighlighted", "")
            .function<&C::getState>("getState", "one STATE_ constant")
            .function<&C::needsLayout>("needsLayout", "bring the look in line with the state")
            .build();
    return binding;
}

// Gives the title form of create a name with a single signature, so it can stand in the binding's
// list without a cast.
ControlButton* buttonWithTitle(const std::string& title, const std::string& font, float size) {
    return ControlButton::create(title, font, size);
}

const BindingClass& controlButtonClass() {
    using B = ControlButton;
    // The four functions listed for create share one script name. ControlButton::create is
    // overloaded, so each static_cast picks the one signature meant; a bare &B::create would be
    // ambiguous as a template argument.
    static const BindingClass binding =
        engineClass<ControlButton>("ControlButton", "eng.Control")
            .doc("A push button: a title and a nine-part background per state (a state "
                 "without its own shows the normal state's); zooms while highlighted.")
            .function<static_cast<B* (*)()>(&B::create),
                      static_cast<B* (*)(Scale9Sprite*)>(&B::create),
                      static_cast<B* (*)(LabelTTF*, Scale9Sprite*)>(&B::create), &buttonWithTitle>(
                "create", "[background] | label, background (either nil) | title, font, size")
            .function<&B::setTitleForState>("setTitleForState", "title, state")
            .function<&B::getTitleForState>("getTitleForState", "the state's or the normal one's")
            .function<&B::setTitleColorForState>("setTitleColorForState", "{r, g, b}, state")
            .function<&B::getTitleColorForState>("getTitleColorForState", "{r, g, b}")
            .function<&B::setBackgroundSpriteForState>("setBackgroundSpriteForState",
                                                       "Scale9Sprite (nil removes), state")
            .function<&B::getBackgroundSpriteForState>("getBackgroundSpriteForState", "state")
            .function<&B::getTitleLabel>("getTitleLabel", "the LabelTTF")
            .function<&B::getBackgroundSprite>("getBackgroundSprite", "the one shown now")
            .function<&B::getCurrentTitle>("getCurrentTitle", "the title shown now")
            .function<&B::setPreferredSize>("setPreferredSize",
                                            "{width, height}; 0 x 0: fit the title and margins")
            .function<&B::getPreferredSize>("getPreferredSize", "")
            .function<&B::setMargins>("setMargins", "horizontal, vertical (around the title)")
            .function<&B::setZoomOnTouchDown>("setZoomOnTouchDown", "")
            .function<&B::getZoomOnTouchDown>("getZoomOnTouchDown", "")
            .build();
    return binding;
}

// This and sliderFromSprites() wrap two overloads of ControlSlider::create that both take three
// arguments. Scripts see them under separate names, create for image files and createWithSprites
// for ready sprites.
ControlSlider* sliderFromFiles(const std::string& track, const std::string& progress,
                               const std::string& thumb) {
    return ControlSlider::create(track, progress, thumb);
}
ControlSlider* sliderFromSprites(Sprite* track, Sprite* progress, Sprite* thumb) {
    return ControlSlider::create(track, progress, thumb);
}

const BindingClass& controlSliderClass() {
    using S = ControlSlider;
    static const BindingClass binding =
        engineClass<ControlSlider>("ControlSlider", "eng.Control")
            .doc("A horizontal slider: track, progress and thumb; touches and drags set the "
                 "value (EVENT_VALUE_CHANGED), kept within minimum, maximum and the allowed "
                 "values.")
            .function<&sliderFromFiles>("create", "track, progress, thumb image files; nil if "
                                                  "one cannot be loaded")
            .function<&sliderFromSprites>("createWithSprites", "track, progress, thumb Sprites")
            .function<&S::setValue>("setValue", "clamped; value changed when it moves")
            .function<&S::getValue>("getValue", "")
            .function<&S::setMinimumValue>("setMinimumValue", "also the minimum allowed")
            .function<&S::getMinimumValue>("getMinimumValue", "")
            .function<&S::setMaximumValue>("setMaximumValue", "also the maximum allowed")
            .function<&S::getMaximumValue>("getMaximumValue", "")
            .function<&S::setMinimumAllowedValue>("setMinimumAllowedValue", "")
            .function<&S::getMinimumAllowedValue>("getMinimumAllowedValue", "")
            .function<&S::setMaximumAllowedValue>("setMaximumAllowedValue", "")
            .function<&S::getMaximumAllowedValue>("getMaximumAllowedValue", "")
            .function<&S::getThumbSprite>("getThumbSprite", "")
            .function<&S::getProgressSprite>("getProgressSprite", "")
            .function<&S::getBackgroundSprite>("getBackgroundSprite", "the track")
            .build();
    return binding;
}

// The constants go on Control's own table, found by the class name without the "eng." prefix. It
// has to match the name given to engineClass() in controlClass().
void setControlConstants(lua_State* state) {
    setEngineClassConstants(state, "Control", kControlConstants);
}

} // namespace

const std::vector<const BindingClass*>& controlBindingClasses() {
    // Control stands first because the other two name eng.Control as their parent. The three
    // bindings are complete before this vector is, so at exit the vector is destroyed before the
    // objects it points to.
    static const std::vector<const BindingClass*> classes = {&controlClass(), &controlButtonClass(),
                                                             &controlSliderClass()};
    return classes;
}

// Call this after the classes are registered, since the constants are put on the existing
// eng.Control. The state passed in is used for the constants alone.
void installControlScriptEvents(lua_State* state) {
    setControlConstants(state);
    // The hook is set on the class, not on one control, and a later call sets the same function
    // again.
    Control::setControlScriptHook(&runControlScriptEvent);
}

} // namespace eng
