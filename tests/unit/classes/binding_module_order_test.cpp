// The module's classes register in the module's fixed order, whatever
// subset of them exists so far.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "Classes/lua/lua_mobrel_auto.h"
#include "engine/script/LuaBindingKit.h"

namespace {

// Walks the list from mobrelBindingClasses() once and turns each globalName into its index in this
// table. Each index has to exceed the one before it, so gaps pass while a swap or a duplicate
// fails.
const char* const kModuleOrder[] = {
    "Blade",           "CUISystem",           "CSpriteBaseFun", "CHttpLoginAndRegist",
    "MaskSprite",      "CModalDialogLayer",   "CMsg",           "CArmatureSystem",
    "TableViewNLayer", "CustomProgressTimer", "sBaseFun",       "CCrossPlatform",
    "MenuItemLayer",   "TableViewN",          "sNetWork",       "ScissorView",
    "ShakeAction",     "TableViewLayer",      "CFileIoFun",     "TableViewExLayer",
    "ControlRadio",    "TableViewEx",         "SpriteWithHue",  "LabelFX",
    "CheckMoveLayer",  "CRadioGrounp",        "CUpdate",
};

TEST(BindingModule, ClassesRegisterInTheModuleOrder) {
    // Starts below index 0 so that Blade, the first entry, can pass.
    long previous = -1;
    for (const eng::BindingClass* bound : mobrelBindingClasses()) {
        const auto* found = std::find(std::begin(kModuleOrder), std::end(kModuleOrder),
                                      std::string(bound->globalName));
        ASSERT_NE(found, std::end(kModuleOrder)) << bound->globalName << " is not of the module";
        long position = found - std::begin(kModuleOrder);
        // For Blade, CMsg, MaskSprite the positions are 0, 6, 4, and the third fails because 4 is
        // not above 6.
        EXPECT_GT(position, previous) << bound->globalName << " registers too early";
        previous = position;
    }
}

} // namespace
