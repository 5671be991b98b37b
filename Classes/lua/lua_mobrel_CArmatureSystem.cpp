#include "Classes/guiEX/CArmatureSystem.h"
#include "Classes/lua/MobrelBindings.h"

namespace {

CArmatureSystem* instance() { return CArmatureSystem::getInstance(); }

} // namespace

const eng::BindingClass& CArmatureSystemBinding() {
    using A = CArmatureSystem;
    static const eng::BindingClass binding =
        mobrelClass<CArmatureSystem>("CArmatureSystem")
            .base("eng.Ref")
            .doc("Hooks for armature movement and frame events; accepted, without effect for "
                 "now. new() gives the singleton.")
            .function<&instance>("new", "the singleton")
            .function<&A::registFrameEventHandler>("registFrameEventHandler",
                                                   "animation, handler id: no effect")
            .function<&A::registMovementEventHandler>("registMovementEventHandler",
                                                      "animation, handler id: no effect")
            .function<&A::unregistFrameEventHandler>("unregistFrameEventHandler",
                                                     "animation: no effect")
            .function<&A::unregistMovementEventHandler>("unregistMovementEventHandler",
                                                        "animation: no effect")
            .function<&A::onHandleFrameEvent>(
                "onHandleFrameEvent", "bone, event name, first and current frame: no effect")
            .function<&A::onHandleMovementEvent>("onHandleMovementEvent",
                                                 "armature, movement type, movement id: no effect")
            .build();
    return binding;
}
