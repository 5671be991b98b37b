#pragma once

#include "engine/scene/Node.h"

namespace eng {

// The root of a tree the director runs: the size of the design area, anchor
// ignored (its origin is the bottom-left corner).
class Scene : public Node {
public:
    static Scene* create();

protected:
    Scene();
};

} // namespace eng
