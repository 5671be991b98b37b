#include "Classes/lua/lua_mobrel_auto.h"

#include "Classes/lua/MobrelBindings.h"

const std::vector<const eng::BindingClass*>& mobrelBindingClasses() {
    static const std::vector<const eng::BindingClass*> classes = {
        &CSpriteBaseFunBinding(), &CHttpLoginAndRegistBinding(),
        &CMsgBinding(),           &TableViewNLayerBinding(),
        &sBaseFunBinding(),       &CCrossPlatformBinding(),
        &TableViewNBinding(),     &sNetWorkBinding(),
        &CFileIoFunBinding(),
    };
    return classes;
}

int register_all_mobrel(lua_State* state) {
    eng::registerBindingClasses(state, mobrelBindingClasses());
    return 1;
}
