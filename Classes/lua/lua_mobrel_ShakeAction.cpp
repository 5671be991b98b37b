/*
 * Describes the shake action to scripts: two factories, one taking a single strength for both axes
 * and one taking a strength per axis, plus a re-initialiser that always takes both.
 */
#include "Classes/guiEX/ShakeAction.h"
#include "Classes/lua/MobrelBindings.h"

const eng::BindingClass& ShakeActionBinding() {
    // Built on the first call and kept until the program ends, so the registration list can store
    // its address.
    static const eng::BindingClass binding =
        mobrelClass<ShakeAction>("ShakeAction")
            .base("eng.ActionInterval")
            .doc("Jitters a node around its start position by random offsets up to the "
                 "strength; the node is back at its start when the shake ends or is stopped.")
            .function<&ShakeAction::create>("create", "duration, strength (both axes)")
            .function<&ShakeAction::createWithStrength>("createWithStrength",
                                                        "duration, strengthX, strengthY")
            .function<&ShakeAction::initWithDuration>(
                "initWithDuration", "duration, strengthX, strengthY: sets the shake anew")
            .build();
    return binding;
}
