#include "Classes/lua/lua_mobrel_auto.h"

#include "Classes/lua/MobrelBindings.h"

const std::vector<const eng::BindingClass*>& mobrelBindingClasses() {
    static const std::vector<const eng::BindingClass*> classes = {
        &BladeBinding(),
        &CSpriteBaseFunBinding(),
        &CHttpLoginAndRegistBinding(),
        &CMsgBinding(),
        &TableViewNLayerBinding(),
        &sBaseFunBinding(),
        &CCrossPlatformBinding(),
        &TableViewNBinding(),
        &sNetWorkBinding(),
        &ShakeActionBinding(),
        &TableViewLayerBinding(),
        &CFileIoFunBinding(),
        &TableViewExLayerBinding(),
        &TableViewExBinding(),
        &SpriteWithHueBinding(),
        &LabelFXBinding(),
        &CUpdateBinding(),
    };
    return classes;
}

int register_all_mobrel(lua_State* state) {
    eng::registerBindingClasses(state, mobrelBindingClasses());
    return 1;
}
