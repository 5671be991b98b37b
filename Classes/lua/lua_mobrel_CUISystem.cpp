/*
 * Connects controls to script handlers and keeps the named radio groups. A control registered with
 * an event mask reports those events to onHandleControlEvent, which first runs the one shared
 * sound handler and then the script handler attached to the sender's node.
 * registControlSoundEffect and setControlSoundEffect install that sound, and
 * unregistControlSoundEffect releases it.
 */
#include "Classes/guiEX/CRadioGrounp.h"
#include "Classes/guiEX/CUISystem.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/ui/Control.h"

namespace {

// The singleton: scripts reach its object functions through new().
CUISystem* instance() { return CUISystem::getInstance(); }

// Takes the system as its first argument so that it can be bound as an object function.
void playSoundEffect(CUISystem* system, eng::Node* node) { system->onPlaySoundEffect(node); }

} // namespace

const eng::BindingClass& CUISystemBinding() {
    using U = CUISystem;
    // There is no constructor entry: new is a plain function returning the shared object, so
    // callers share one set of groups and one sound handler. A group emptied by releaseRadioGroup
    // stays under its name, and getRadioGroup returns that same group afterwards.
    static const eng::BindingClass binding =
        mobrelClass<CUISystem>("CUISystem")
            .base("eng.Ref")
            .doc("Named radio groups, control events and the one control sound. new() gives "
                 "the singleton.")
            .function<&instance>("new", "the singleton")
            .function<&U::getRadioGroup>(
                "getRadioGroup", "the CRadioGrounp of the name, made and registered when missing")
            .function<&U::registControlEventHandler>(
                "registControlEventHandler",
                "control, handler id (CallFunManager.getFunction), event mask: the control runs "
                "fn(control, event) for those events")
            .function<&U::registControlSoundEffect>(
                "registControlSoundEffect",
                "CallFunManager index of fn(control), run before each forwarded control event")
            .function<&U::releaseRadioGroup>("releaseRadioGroup",
                                             "empty the named group (it stays registered)")
            .function<&U::onHandleControlEvent>(
                "onHandleControlEvent",
                "sender, event: the sound, then the sender's node script handler with the event")
            .function<&U::onHandleMenuEvent>("onHandleMenuEvent", "no effect")
            .objectFunction<&playSoundEffect>("onPlaySoundEffect", "run the sound handler")
            .function<&U::setControlSoundEffect>("setControlSoundEffect",
                                                 "handler id; the previous one is released")
            .function<&U::unregistControlSoundEffect>("unregistControlSoundEffect",
                                                      "release the sound handler")
            .build();
    return binding;
}
