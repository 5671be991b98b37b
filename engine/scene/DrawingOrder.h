#pragma once

#include <vector>

namespace eng {

class Node;

// The rank of each of `nodes` in the order a visit of `root` draws them (the
// children below z 0, the node, the other children), higher for later, or -1
// for a node that the visit does not reach: outside the tree, or below an
// invisible node. A null root reaches nothing.
std::vector<int> drawingOrderOf(Node* root, const std::vector<Node*>& nodes);

} // namespace eng
