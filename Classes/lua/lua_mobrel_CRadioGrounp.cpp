/*
 * Gives scripts radio groups, in which selecting one control deselects the others. Groups come
 * from create with an id, or from the constructor followed by init, and controls are added as
 * members. The group holds its members and a control can keep its group, so release() or
 * removeChild is needed to let go of them.
 */
#include "Classes/guiEX/CRadioGrounp.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/scene/Node.h"

namespace {

// A script's group lives as long as its controls (or the script's own
// retain) keep it; the native creator's reference would never be dropped.
CRadioGrounp* createForScript(const std::string& groupId) {
    CRadioGrounp* group = CRadioGrounp::create(groupId);
    // Passes create's reference to the autorelease pool; a control has to join the group, or the
    // script retain it, before the pool is next drained.
    group->autorelease();
    return group;
}

} // namespace

const eng::BindingClass& CRadioGrounpBinding() {
    using G = CRadioGrounp;
    // The script name release stands for releaseMembers, not for the reference-count call of that
    // name.
    static const eng::BindingClass binding =
        mobrelPrefixedClass<CRadioGrounp>("CRadioGrounp")
            .base("eng.Ref")
            .doc("Radio controls that deselect each other; the group holds each member until "
                 "it is emptied with release().")
            .constructor("an empty group without a name; init(id) names it")
            .function<&createForScript>("create", "an empty group of the id")
            .function<&G::addChild>("addChild", "node; nil and members are ignored")
            .function<&G::getChildren>("getChildren", "the members, in order")
            .function<&G::getChildrenCount>("getChildrenCount", "")
            .function<&G::getGroupId>("getGroupId", "")
            .function<&G::init>("init", "id: empty the group and name it")
            .function<&G::isSelectedAll>("isSelectedAll", "")
            .function<&G::releaseMembers>("release", "empty the member list; the group stays")
            .function<&G::removeChild>("removeChild", "node")
            .function<&G::selectAll>("selectAll",
                                     "select or deselect every member with single select off")
            .function<&G::setGroupId>("setGroupId", "")
            .build();
    return binding;
}
