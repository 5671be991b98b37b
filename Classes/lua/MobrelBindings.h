#pragma once

// The binding table of each class of the module "mobrel", one source file
// per class (lua_mobrel_<Class>.cpp). Object functions are named
// lua_mobrel_<Class>_<function> in their error messages.

namespace eng {
struct BindingClass;
}

const eng::BindingClass& CSpriteBaseFunBinding();
const eng::BindingClass& CMsgBinding();
const eng::BindingClass& sBaseFunBinding();
const eng::BindingClass& CFileIoFunBinding();
const eng::BindingClass& sNetWorkBinding();
