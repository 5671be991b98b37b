/*
 * Describes the engine's action classes to the Lua binding kit as data: the script name, base
 * type, help text and native functions of each class. The first request builds the descriptions as
 * function-local statics, and later requests return the same list. When a script calls create, the
 * kit picks an overload by argument count, converts the arguments and calls the native function
 * directly or through one of the small adapters at the top. The adapters exist where a native
 * create does not have a shape the kit can bind. Registration keeps raw pointers to the
 * descriptions, so they must stay unchanged while a Lua state uses them.
 */
#include "engine/script/LuaActionBindings.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintTo.h"
#include "engine/render/SpriteFrame.h"
#include "engine/script/LuaBindingKit.h"
#include "engine/script/LuaEngineClasses.h"
#include "engine/script/LuaScriptHandle.h"

namespace eng {

namespace {

using Actions = std::vector<FiniteTimeAction*>;

// Sequences and spawns take their actions as arguments (up to five) or as
// one array table.
template <typename T> T* ofTwo(FiniteTimeAction* a, FiniteTimeAction* b) {
    // The kit knows only fixed argument counts, so each number of actions has its own adapter, and
    // all of them end in the one create that takes a vector. The vector keeps the script's
    // argument order, which is the running order of a Sequence.
    return T::create(Actions{a, b});
}
// In eng.Sequence:create(a, b, c) slot 1 is the class table, so the kit counts 4 - 1 = 3 arguments
// and picks this form.
template <typename T> T* ofThree(FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c) {
    return T::create(Actions{a, b, c});
}
template <typename T>
T* ofFour(FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c, FiniteTimeAction* d) {
    return T::create(Actions{a, b, c, d});
}
// The longest separate-argument form. A script with six or more actions has to pass them in one
// table, and a longer form would need its own adapter and an entry in compositeClass.
template <typename T>
T* ofFive(FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c, FiniteTimeAction* d,
          FiniteTimeAction* e) {
    return T::create(Actions{a, b, c, d, e});
}
// The one-argument form, so a single argument stands for the table: a lone action is passed as
// {a}, not as a.
template <typename T> T* ofList(Actions actions) { return T::create(actions); }

// Shared by Sequence and Spawn, whose create functions differ only in T. The five forms have
// different counts (1 to 5), so their order does not affect which one runs. The last one still
// matters: the kit reports an unmatched count against it, and the LuaLS stub shows it as the main
// declaration with the others as overloads.
template <typename T> BindingClass compositeClass(const char* name, const char* doc) {
    // The builder's type depends on T, so the call below needs the template keyword; without it
    // the compiler would read the < after function as a comparison.
    return engineClass<T>(name, "eng.ActionInterval")
        .doc(doc)
        .template function<&ofList<T>, &ofTwo<T>, &ofThree<T>, &ofFour<T>, &ofFive<T>>(
            "create", "{actions} or 2 to 5 actions")
        .build();
}

// A Lua function as the action's call; it is released with the action.
CallFunc* callFunction(LuaFunction function) {
    // The handle takes over the Lua function before the action is made. The lambda holds it
    // through a shared_ptr because a stored callable may be copied: the copies then share one
    // handle, and the function is released once, when the last copy is destroyed.
    std::shared_ptr<LuaScriptHandle> handle = LuaScriptHandle::adopt(function.handler);
    return CallFunc::create([handle] { handle->run(0); });
}

// The two-argument form leaves the number of loops to the native create. A function pointer
// carries no default arguments, so the shorter call needs an adapter of its own.
Animation* animationOfFrames(std::vector<SpriteFrame*> frames, float delay) {
    return Animation::createWithSpriteFrames(frames, delay);
}
Animation* animationOfFramesLooped(std::vector<SpriteFrame*> frames, float delay,
                                   unsigned int loops) {
    return Animation::createWithSpriteFrames(frames, delay, loops);
}
// Leaves the period to the default of the native create. The kit could otherwise bind only the
// full form, because the address of create has both parameters in its type.
EaseElasticOut* elasticOutOfDefaultPeriod(ActionInterval* action) {
    return EaseElasticOut::create(action);
}
EaseElasticIn* elasticInOfDefaultPeriod(ActionInterval* action) {
    return EaseElasticIn::create(action);
}

// Builds the descriptions on the first call, in the order written; C++ makes that initialisation
// happen once even if threads race. They are static because the registered Lua closures hold the
// addresses of each class and of the entries in its function list, so a copy, a move or a later
// change to that list would leave closures pointing at dead memory.
const std::vector<const BindingClass*>& makeClasses() {
    // The base, eng.Action, is not in this list. A script object inherits its functions only if it
    // is registered as well, since the kit otherwise creates an empty type for the name.
    static const BindingClass finite =
        engineClass<FiniteTimeAction>("FiniteTimeAction", "eng.Action")
            .doc("An action that ends after a known time.")
            .function<&FiniteTimeAction::getDuration>("getDuration", "seconds")
            .function<&FiniteTimeAction::setDuration>("setDuration", "seconds")
            .function<&FiniteTimeAction::clone>("clone", "a fresh copy")
            .function<&FiniteTimeAction::reverse>("reverse", "the opposite action, or nil")
            .build();
    static const BindingClass interval =
        engineClass<ActionInterval>("ActionInterval", "eng.FiniteTimeAction")
            .doc("An action spread over its duration.")
            .function<&ActionInterval::getElapsed>("getElapsed", "seconds run")
            .build();
    // Has no functions of its own, but is registered so that CallFunc can name it as base and
    // inherit the duration, clone and reverse functions through it.
    static const BindingClass instant =
        engineClass<ActionInstant>("ActionInstant", "eng.FiniteTimeAction")
            .doc("An action done in one step.")
            .build();
    static const BindingClass moveBy = engineClass<MoveBy>("MoveBy", "eng.ActionInterval")
                                           .doc("Moves the node by a distance.")
                                           .function<&MoveBy::create>("create", "duration, {x, y}")
                                           .build();
    static const BindingClass moveTo = engineClass<MoveTo>("MoveTo", "eng.ActionInterval")
                                           .doc("Moves the node to a position.")
                                           .function<&MoveTo::create>("create", "duration, {x, y}")
                                           .build();
    // The native create is overloaded, so its bare address would be ambiguous; each cast selects
    // one signature. create(0.5, 2) has two arguments and takes the single-scale form, while
    // create(0.5, 2, 1) takes the form with a separate scaleY.
    static const BindingClass scaleTo =
        engineClass<ScaleTo>("ScaleTo", "eng.ActionInterval")
            .doc("Scales the node to a scale.")
            .function<static_cast<ScaleTo* (*)(float, float)>(&ScaleTo::create),
                      static_cast<ScaleTo* (*)(float, float, float)>(&ScaleTo::create)>(
                "create", "duration, scale [, scaleY]")
            .build();
    // Needs its own create although it inherits from eng.ScaleTo: without one the name would
    // resolve to the inherited function, and scripts would get a ScaleTo. The same holds for
    // RotateBy, FadeIn, FadeOut and TintBy below.
    static const BindingClass scaleBy =
        engineClass<ScaleBy>("ScaleBy", "eng.ScaleTo")
            .doc("Multiplies the node's scale.")
            .function<static_cast<ScaleBy* (*)(float, float)>(&ScaleBy::create),
                      static_cast<ScaleBy* (*)(float, float, float)>(&ScaleBy::create)>(
                "create", "duration, factor [, factorY]")
            .build();
    static const BindingClass rotateTo =
        engineClass<RotateTo>("RotateTo", "eng.ActionInterval")
            .doc("Rotates the node to an angle (degrees, clockwise).")
            .function<&RotateTo::create>("create", "duration, degrees")
            .build();
    static const BindingClass rotateBy =
        engineClass<RotateBy>("RotateBy", "eng.RotateTo")
            .doc("Rotates the node by an angle (degrees, clockwise).")
            .function<&RotateBy::create>("create", "duration, degrees")
            .build();
    static const BindingClass fadeTo =
        engineClass<FadeTo>("FadeTo", "eng.ActionInterval")
            .doc("Changes a coloured node's opacity.")
            .function<&FadeTo::create>("create", "duration, opacity (0 to 255)")
            .build();
    // The target opacity is fixed, so create takes the duration alone, unlike the two-argument
    // create of its base.
    static const BindingClass fadeIn = engineClass<FadeIn>("FadeIn", "eng.FadeTo")
                                           .doc("Fades a coloured node in to 255.")
                                           .function<&FadeIn::create>("create", "duration")
                                           .build();
    static const BindingClass fadeOut = engineClass<FadeOut>("FadeOut", "eng.FadeTo")
                                            .doc("Fades a coloured node out to 0.")
                                            .function<&FadeOut::create>("create", "duration")
                                            .build();
    // The forms are told apart by count: a duration and a colour table make two arguments, a
    // duration and three numbers make four. Three arguments match neither form.
    static const BindingClass tintTo =
        engineClass<TintTo>("TintTo", "eng.ActionInterval")
            .doc("Changes a coloured node's colour.")
            .function<static_cast<TintTo* (*)(float, Color3B)>(&TintTo::create),
                      static_cast<TintTo* (*)(float, uint8_t, uint8_t, uint8_t)>(&TintTo::create)>(
                "create", "duration, {r, g, b} or duration, r, g, b")
            .build();
    static const BindingClass tintBy =
        engineClass<TintBy>("TintBy", "eng.TintTo")
            .doc("Adds to a coloured node's colour.")
            .function<&TintBy::create>("create", "duration, dr, dg, db")
            .build();
    // Useful as a step of a Sequence: a DelayTime of 1 followed by a CallFunc calls the function
    // after one second.
    static const BindingClass delay = engineClass<DelayTime>("DelayTime", "eng.ActionInterval")
                                          .doc("Waits.")
                                          .function<&DelayTime::create>("create", "duration")
                                          .build();
    static const BindingClass sequence =
        compositeClass<Sequence>("Sequence", "Runs actions one after the other.");
    static const BindingClass spawn = compositeClass<Spawn>("Spawn", "Runs actions together.");
    static const BindingClass repeat = engineClass<Repeat>("Repeat", "eng.ActionInterval")
                                           .doc("Runs an action a number of times.")
                                           .function<&Repeat::create>("create", "action, times")
                                           .build();
    // Based on eng.Action rather than eng.FiniteTimeAction because it has no end. Scripts
    // therefore find no getDuration or reverse on it, and its type is not the one that the
    // Sequence and Spawn forms take.
    static const BindingClass repeatForever =
        engineClass<RepeatForever>("RepeatForever", "eng.Action")
            .doc("Runs an action again and again until stopped.")
            .function<&RepeatForever::create>("create", "action")
            .build();
    // Bound through callFunction, since the native create takes a C++ callable and not a Lua
    // function.
    static const BindingClass callFunc =
        engineClass<CallFunc>("CallFunc", "eng.ActionInstant")
            .doc("Calls a Lua function.")
            .function<&callFunction>("create", "fn: called with no arguments when the action runs")
            .build();
    // The easing classes wrap another action and reshape its progress t, which runs from 0 to 1.
    // With a rate of 2, halfway through the time t is 0.5 and the wrapped action is at 0.25.
    static const BindingClass easeIn = engineClass<EaseIn>("EaseIn", "eng.ActionInterval")
                                           .doc("Starts slowly: t ^ rate.")
                                           .function<&EaseIn::create>("create", "action, rate")
                                           .build();
    static const BindingClass easeOut = engineClass<EaseOut>("EaseOut", "eng.ActionInterval")
                                            .doc("Ends slowly.")
                                            .function<&EaseOut::create>("create", "action, rate")
                                            .build();
    static const BindingClass easeInOut =
        engineClass<EaseInOut>("EaseInOut", "eng.ActionInterval")
            .doc("Starts and ends slowly.")
            .function<&EaseInOut::create>("create", "action, rate")
            .build();
    static const BindingClass sineIn = engineClass<EaseSineIn>("EaseSineIn", "eng.ActionInterval")
                                           .doc("Sine-shaped start.")
                                           .function<&EaseSineIn::create>("create", "action")
                                           .build();
    static const BindingClass sineOut =
        engineClass<EaseSineOut>("EaseSineOut", "eng.ActionInterval")
            .doc("Sine-shaped end.")
            .function<&EaseSineOut::create>("create", "action")
            .build();
    static const BindingClass sineInOut =
        engineClass<EaseSineInOut>("EaseSineInOut", "eng.ActionInterval")
            .doc("Sine-shaped start and end.")
            .function<&EaseSineInOut::create>("create", "action")
            .build();
    static const BindingClass backIn = engineClass<EaseBackIn>("EaseBackIn", "eng.ActionInterval")
                                           .doc("Pulls back before it starts.")
                                           .function<&EaseBackIn::create>("create", "action")
                                           .build();
    static const BindingClass backOut =
        engineClass<EaseBackOut>("EaseBackOut", "eng.ActionInterval")
            .doc("Overshoots and comes back at the end.")
            .function<&EaseBackOut::create>("create", "action")
            .build();
    // One argument selects the adapter with the default period, two select the native create. The
    // full form stands last so that a wrong count is reported against it.
    static const BindingClass elasticIn =
        engineClass<EaseElasticIn>("EaseElasticIn", "eng.ActionInterval")
            .doc("Springs in.")
            .function<&elasticInOfDefaultPeriod, &EaseElasticIn::create>("create",
                                                                         "action [, period]")
            .build();
    static const BindingClass elasticOut =
        engineClass<EaseElasticOut>("EaseElasticOut", "eng.ActionInterval")
            .doc("Springs out.")
            .function<&elasticOutOfDefaultPeriod, &EaseElasticOut::create>("create",
                                                                           "action [, period]")
            .build();
    // Based on eng.Ref because it is data and not an action: a node cannot run it until
    // eng.Animate wraps it.
    static const BindingClass animation =
        engineClass<Animation>("Animation", "eng.Ref")
            .doc("The frames of a frame animation and how they play.")
            .function<&animationOfFrames, &animationOfFramesLooped>(
                "createWithSpriteFrames", "{frames}, delay per frame [, loops]")
            .function<&Animation::addSpriteFrame>("addSpriteFrame", "frame")
            .function<&Animation::setDelayPerUnit>("setDelayPerUnit", "seconds")
            .function<&Animation::getDelayPerUnit>("getDelayPerUnit", "seconds")
            .function<&Animation::getDuration>("getDuration", "seconds of one play")
            .function<&Animation::setLoops>("setLoops", "plays")
            .function<&Animation::getLoops>("getLoops", "plays")
            .function<&Animation::setRestoreOriginalFrame>(
                "setRestoreOriginalFrame", "give the sprite its frame back at the end")
            .build();
    static const BindingClass animate = engineClass<Animate>("Animate", "eng.ActionInterval")
                                            .doc("Plays a frame animation on a sprite.")
                                            .function<&Animate::create>("create", "animation")
                                            .function<&Animate::getAnimation>("getAnimation", "")
                                            .build();
    // The registration order. Each class comes after its base when the base is listed here,
    // because tolua copies the base's known ancestors when it links a class; a class placed too
    // early could fail type checks against a more distant base. A new class needs an entry here as
    // well as its static above, or scripts will not see it.
    static const std::vector<const BindingClass*> classes = {
        &finite,    &interval,   &instant,   &moveBy,  &moveTo,        &scaleTo,  &scaleBy,
        &rotateTo,  &rotateBy,   &fadeTo,    &fadeIn,  &fadeOut,       &tintTo,   &tintBy,
        &delay,     &sequence,   &spawn,     &repeat,  &repeatForever, &callFunc, &easeIn,
        &easeOut,   &easeInOut,  &sineIn,    &sineOut, &sineInOut,     &backIn,   &backOut,
        &elasticIn, &elasticOut, &animation, &animate};
    return classes;
}

} // namespace

// The only function here visible to other source files. The reference it returns stays valid until
// the program ends, so callers need not copy the list.
const std::vector<const BindingClass*>& actionBindingClasses() { return makeClasses(); }

} // namespace eng
