#pragma once

#include <cstddef>
#include <vector>

namespace eng {
class Node;
}

// The ready-made cell contents a table-view layer is given: scene nodes in
// order, each held with a reference while listed.
class RetainedNodes {
public:
    RetainedNodes() = default;
    ~RetainedNodes() { clear(); }
    RetainedNodes(const RetainedNodes&) = delete;
    RetainedNodes& operator=(const RetainedNodes&) = delete;

    // Holds the new nodes before letting the old ones go (a node may be in
    // both). Null entries are kept as they are, so that indices stay.
    void assign(const std::vector<eng::Node*>& nodes);
    void clear();
    // The node at idx, or null past the end.
    eng::Node* at(size_t idx) const { return idx < m_nodes.size() ? m_nodes[idx] : nullptr; }
    size_t size() const { return m_nodes.size(); }
    bool sameAs(const std::vector<eng::Node*>& nodes) const { return nodes == m_nodes; }
    const std::vector<eng::Node*>& nodes() const { return m_nodes; }

private:
    std::vector<eng::Node*> m_nodes;
};
