/*
 * Keeps one reference per listed non-null node, so a node listed twice is retained and released
 * twice.
 */
#include "Classes/GUI/RetainedNodes.h"

#include "engine/scene/Node.h"

void RetainedNodes::assign(const std::vector<eng::Node*>& nodes) {
    for (eng::Node* node : nodes)
        if (node) node->retain();
    clear();
    m_nodes = nodes;
}

void RetainedNodes::clear() {
    for (eng::Node* node : m_nodes)
        if (node) node->release();
    m_nodes.clear();
}
