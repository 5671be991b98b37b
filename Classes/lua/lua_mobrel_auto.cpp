/*
 * Gathers the class descriptions of the module into one ordered list and registers that list with
 * a Lua state. CallFunManager is not in it; the hand-kept part of the module registers that class
 * separately.
 */
#include "Classes/lua/lua_mobrel_auto.h"

#include "Classes/lua/MobrelBindings.h"

const std::vector<const eng::BindingClass*>& mobrelBindingClasses() {
    // Filling the list calls every binding function once, which builds the descriptions. Only
    // addresses are stored, so each function must return an object that lives as long as this
    // list, such as a static.
    static const std::vector<const eng::BindingClass*> classes = {
        &BladeBinding(),
        &CUISystemBinding(),
        &CSpriteBaseFunBinding(),
        &CHttpLoginAndRegistBinding(),
        &MaskSpriteBinding(),
        &CModalDialogLayerBinding(),
        &CMsgBinding(),
        &CArmatureSystemBinding(),
        &TableViewNLayerBinding(),
        &CustomProgressTimerBinding(),
        &sBaseFunBinding(),
        &CCrossPlatformBinding(),
        &MenuItemLayerBinding(),
        &TableViewNBinding(),
        &sNetWorkBinding(),
        &ScissorViewBinding(),
        &ShakeActionBinding(),
        &TableViewLayerBinding(),
        &CFileIoFunBinding(),
        &TableViewExLayerBinding(),
        &ControlRadioBinding(),
        &TableViewExBinding(),
        &SpriteWithHueBinding(),
        &LabelFXBinding(),
        &CheckMoveLayerBinding(),
        &CRadioGrounpBinding(),
        &CUpdateBinding(),
    };
    return classes;
}

// The list is reused on later calls, so registering another state builds no new descriptions.
int register_all_mobrel(lua_State* state) {
    eng::registerBindingClasses(state, mobrelBindingClasses());
    return 1;
}
