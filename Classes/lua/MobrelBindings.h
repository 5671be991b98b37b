#pragma once

// The binding description of each class of the module "mobrel", one source
// file per class (lua_mobrel_<Class>.cpp). Functions are named
// lua_mobrel_<Class>_<function> in their error messages.

#include <string>

#include "engine/script/LuaBindingKit.h"

// The start of every class description of the module.
template <typename T> eng::ClassBinding<T> mobrelClass(const char* globalName) {
    eng::ClassBinding<T> description(globalName);
    description.prefix("lua_mobrel_");
    return description;
}

// A class whose script type is its global name behind the engine's type
// prefix ("eng.ControlRadio"), distinct from the global name.
template <typename T> eng::ClassBinding<T> mobrelPrefixedClass(const char* globalName) {
    eng::ClassBinding<T> description = mobrelClass<T>(globalName);
    description.scriptType(std::string("eng.") + globalName);
    return description;
}

const eng::BindingClass& BladeBinding();
const eng::BindingClass& CUISystemBinding();
const eng::BindingClass& CSpriteBaseFunBinding();
const eng::BindingClass& CHttpLoginAndRegistBinding();
const eng::BindingClass& MaskSpriteBinding();
const eng::BindingClass& CModalDialogLayerBinding();
const eng::BindingClass& CMsgBinding();
const eng::BindingClass& CArmatureSystemBinding();
const eng::BindingClass& TableViewNLayerBinding();
const eng::BindingClass& CustomProgressTimerBinding();
const eng::BindingClass& sBaseFunBinding();
const eng::BindingClass& CCrossPlatformBinding();
const eng::BindingClass& MenuItemLayerBinding();
const eng::BindingClass& TableViewNBinding();
const eng::BindingClass& sNetWorkBinding();
const eng::BindingClass& ScissorViewBinding();
const eng::BindingClass& ShakeActionBinding();
const eng::BindingClass& TableViewLayerBinding();
const eng::BindingClass& CFileIoFunBinding();
const eng::BindingClass& TableViewExLayerBinding();
const eng::BindingClass& ControlRadioBinding();
const eng::BindingClass& TableViewExBinding();
const eng::BindingClass& SpriteWithHueBinding();
const eng::BindingClass& LabelFXBinding();
const eng::BindingClass& CheckMoveLayerBinding();
const eng::BindingClass& CRadioGrounpBinding();
const eng::BindingClass& CUpdateBinding();
// The hand-kept part of the module (lua_mobrel_manual.cpp).
const eng::BindingClass& CallFunManagerBinding();
