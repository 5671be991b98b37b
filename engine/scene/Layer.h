#pragma once

#include "engine/scene/ColorNode.h"

namespace eng {

// A full-screen coloured node that screens are built from: the size of the
// design area, anchor ignored, opacity and colour cascading to its children.
// Touch input arrives through layers (the UI toolkit adds the hooks).
class Layer : public ColorNode {
public:
    static Layer* create();

protected:
    Layer();
};

} // namespace eng
