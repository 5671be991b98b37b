/*
 * Numbers the nodes of a tree in the order Node::visit() draws them, by the same walk without
 * drawing. The nodes asked for start at -1 in a map, and the walk overwrites the ones it reaches.
 */
#include "engine/scene/DrawingOrder.h"

#include <unordered_map>

#include "engine/scene/Node.h"

namespace eng {

namespace {

void rankSubtree(Node* node, std::unordered_map<const Node*, int>& ranks, int& next) {
    if (!node->isVisible()) return;
    node->sortAllChildren();
    const std::vector<Node*>& children = node->getChildren();
    size_t index = 0;
    for (; index < children.size() && children[index]->getLocalZOrder() < 0; ++index)
        rankSubtree(children[index], ranks, next);
    auto wanted = ranks.find(node);
    if (wanted != ranks.end()) wanted->second = next;
    // Nodes nobody asked for count too, so ranks may have gaps; only their order matters.
    ++next;
    for (; index < children.size(); ++index)
        rankSubtree(children[index], ranks, next);
}

} // namespace

std::vector<int> drawingOrderOf(Node* root, const std::vector<Node*>& nodes) {
    std::unordered_map<const Node*, int> ranks;
    for (const Node* node : nodes)
        ranks.emplace(node, -1);
    int next = 0;
    if (root) rankSubtree(root, ranks, next);
    std::vector<int> result;
    result.reserve(nodes.size());
    for (const Node* node : nodes)
        result.push_back(ranks[node]);
    return result;
}

} // namespace eng
