#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {
class Node;
}

// A named set of radio controls: selecting a single-select member deselects
// the others. The group holds one reference to each member until it is
// emptied.
class CRadioGrounp : public eng::Ref {
public:
    // Scripts make one with new and initialise it themselves.
    CRadioGrounp() = default;
    // Not autoreleased: the one reference belongs to the caller (the
    // registry of CUISystem).
    static CRadioGrounp* create(const std::string& groupId);
    ~CRadioGrounp() override;

    bool init(const std::string& groupId);
    void setGroupId(const std::string& groupId) { m_groupId = groupId; }
    const std::string& getGroupId() const { return m_groupId; }

    const std::vector<eng::Node*>& getChildren() const { return m_members; }
    int getChildrenCount() const { return static_cast<int>(m_members.size()); }
    // Null and present members are ignored.
    void addChild(eng::Node* node);
    void removeChild(eng::Node* node);
    bool isMember(const eng::Node* node) const;
    // Empties the member list (scripts call it "release"); the group itself
    // stays and can be filled again.
    void releaseMembers();
    // Selects (deselects) every radio member that has single select off.
    void selectAll(bool select);
    bool isSelectedAll() const { return m_selectAll; }

    // The members, each retained (with the group) until the list is dropped:
    // a member's event handler may empty or drop the group while the caller
    // walks it.
    class Snapshot {
    public:
        explicit Snapshot(CRadioGrounp* group);
        ~Snapshot();
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;
        const std::vector<eng::Node*>& members() const { return m_members; }

    private:
        CRadioGrounp* m_group;
        std::vector<eng::Node*> m_members;
    };

private:
    std::string m_groupId;
    bool m_selectAll = false;
    std::vector<eng::Node*> m_members;
};
