/*
 * Describes the modal dialog layer to the script engine, pairing script names with native
 * functions and a short help text. Most entries point straight at members of the class; addChild
 * and the four touch calls go through free functions that take the layer as their first argument,
 * so a script passes a touch as a plain {x, y} table.
 */
#include "Classes/guiEX/CModalDialogLayer.h"
#include "Classes/lua/MobrelBindings.h"
#include "Classes/lua/ScriptTouchCalls.h"
#include "engine/ui/Menu.h"

namespace {

using M = CModalDialogLayer;

// Both arguments are passed on as given, so the script form has no default z-order.
void addChildAt(M* layer, eng::Node* child, int zOrder) { layer->addChild(child, zOrder); }

} // namespace

const eng::BindingClass& CModalDialogLayerBinding() {
    // Built during the first call and kept for the rest of the run; later calls return the same
    // object, so a caller may keep the reference.
    static const eng::BindingClass binding =
        mobrelClass<CModalDialogLayer>("CModalDialogLayer")
            .base("eng.Layer")
            .doc("The back of a modal dialog: on the screen it takes every touch first and "
                 "hands them to its menu (SetMenu).")
            .constructor("a layer of touch priority -1000")
            .function<&M::create>("create", "touch priority (below -128: before menus)")
            .function<&M::node>("node", "create(-1000)")
            .function<&M::SetMenu>("SetMenu", "the eng.Menu that gets the touches, or nil")
            .objectFunction<&addChildAt>("addChild", "node, z-order")
            .function<&M::init>("init", "touch priority")
            .function<&M::onEnter>("onEnter", "")
            .function<&M::onExit>("onExit", "")
            .objectFunction<&touchBeganAt<M>>("onTouchBegan", "{x, y}: always true")
            .objectFunction<&touchCancelledAt<M>>("onTouchCancelled", "{x, y}")
            .objectFunction<&touchEndedAt<M>>("onTouchEnded", "{x, y}")
            .objectFunction<&touchMovedAt<M>>("onTouchMoved", "{x, y}")
            .build();
    return binding;
}
