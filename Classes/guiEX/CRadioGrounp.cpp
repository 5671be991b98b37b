/*
 * Keeps an ordered list of retained nodes without duplicates, the members of a radio group. Each
 * addition retains once and each removal releases once; init and the destructor both empty the
 * list through releaseMembers. The walk in selectAll goes over a Snapshot instead of the live
 * list, because member handlers can change that list.
 */
#include "Classes/guiEX/CRadioGrounp.h"

#include <algorithm>

#include "Classes/guiEX/ControlRadio.h"

CRadioGrounp* CRadioGrounp::create(const std::string& groupId) {
    auto* group = new CRadioGrounp();
    group->init(groupId);
    return group;
}

CRadioGrounp::~CRadioGrounp() { releaseMembers(); }

bool CRadioGrounp::init(const std::string& groupId) {
    releaseMembers();
    m_groupId = groupId;
    return true;
}

bool CRadioGrounp::isMember(const eng::Node* node) const {
    return std::find(m_members.begin(), m_members.end(), node) != m_members.end();
}

void CRadioGrounp::addChild(eng::Node* node) {
    if (!node || isMember(node)) return;
    node->retain();
    m_members.push_back(node);
}

void CRadioGrounp::removeChild(eng::Node* node) {
    auto found = std::find(m_members.begin(), m_members.end(), node);
    if (found == m_members.end()) return;
    // Taken out before the release, which may destroy the node.
    m_members.erase(found);
    node->release();
}

// The list is swapped out first: a member released here may be the last
// holder of this group.
void CRadioGrounp::releaseMembers() {
    std::vector<eng::Node*> members;
    members.swap(m_members);
    for (eng::Node* member : members)
        member->release();
}

void CRadioGrounp::selectAll(bool select) {
    // The flag records the last request, not the members' states: after selectAll(true), a member
    // deselected by hand stays deselected on a second selectAll(true).
    if (select == m_selectAll) return;
    m_selectAll = select;
    Snapshot members(this);
    for (eng::Node* member : members.members()) {
        auto* radio = dynamic_cast<ControlRadio*>(member);
        if (radio && member->getTag() == ControlRadio::kRadioTag && !radio->getSingleSelect())
            radio->setSelected(select);
    }
}

CRadioGrounp::Snapshot::Snapshot(CRadioGrounp* group)
    : m_group(group), m_members(group->m_members) {
    m_group->retain();
    for (eng::Node* member : m_members)
        member->retain();
}

CRadioGrounp::Snapshot::~Snapshot() {
    for (eng::Node* member : m_members)
        member->release();
    m_group->release();
}
