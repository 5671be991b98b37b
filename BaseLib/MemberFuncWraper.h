#pragma once

#include "BaseLib/FuncWraper.h"

namespace VQBaseLib {

// A member-function handler: (object->*member)(sender, event). A virtual member is called
// virtually, reaching the most derived override. The object must outlive the wrapper.
template <typename ObjectPointer, typename MemberFunction>
class MemberFuncWraper : public FuncWraper {
public:
    MemberFuncWraper(ObjectPointer object, MemberFunction member)
        : m_object(object), m_member(member) {}

    void handle(NetEventDispatcher& sender, VQXEvent& event) override {
        (m_object->*m_member)(sender, event);
    }

private:
    ObjectPointer m_object;
    MemberFunction m_member;
};

} // namespace VQBaseLib
