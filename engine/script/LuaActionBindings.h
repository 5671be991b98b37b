#pragma once

#include <vector>

namespace eng {

struct BindingClass;

// The actions as scripts see them, in the "eng" table (eng.MoveBy:create(1,
// {x = 10, y = 0}), eng.Sequence:create(a, b, ...), eng.CallFunc:create(fn),
// eng.Animate:create(animation), ...). Part of engineBindingClasses().
const std::vector<const BindingClass*>& actionBindingClasses();

} // namespace eng
