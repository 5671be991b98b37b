/*
 * Lets scripts watch a layer's movement. A script makes the layer, registers x or y boundaries
 * with a callback index, and gets the position when the origin crosses one.
 */
#include "Classes/guiEX/CheckMoveLayer.h"
#include "Classes/lua/MobrelBindings.h"

const eng::BindingClass& CheckMoveLayerBinding() {
    using C = CheckMoveLayer;
    // With x boundaries {100, 200}, a move from 90 to 110 crosses 100 and calls the function; a
    // move from 110 to 190 calls nothing.
    static const eng::BindingClass binding =
        mobrelClass<CheckMoveLayer>("CheckMoveLayer")
            .base("eng.Layer")
            .doc("Calls fn(x, y) (integers, world points) when its origin crosses one of the "
                 "registered boundaries.")
            .constructor("a watch without boundaries")
            .function<&C::create>("create", "a watch without boundaries")
            .function<&C::RegistXRect>("RegistXRect",
                                       "{boundaries...}, CallFunManager index: watch x")
            .function<&C::RegistYRect>("RegistYRect",
                                       "{boundaries...}, CallFunManager index: watch y")
            .function<&C::onEnter>("onEnter", "")
            .function<&C::onExit>("onExit", "")
            .build();
    return binding;
}
