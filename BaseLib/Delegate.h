#pragma once

#include "BaseLib/FuncWraper.h"
#include "BaseLib/GlobalFuncWraper.h"
#include "BaseLib/MemberFuncWraper.h"

#include <memory>

namespace VQBaseLib {

// Owns one handler wrapper; registered on a NetEventDispatcher, which then owns the delegate.
class Delegate {
public:
    // Around a wrapper (a GlobalFuncWraper for a free function), taking ownership.
    explicit Delegate(FuncWraper* wrapper) : m_wrapper(wrapper) {}
    // Calls (object->*member)(sender, event); the object must outlive the delegate.
    template <typename ObjectPointer, typename MemberFunction>
    Delegate(ObjectPointer object, MemberFunction member)
        : m_wrapper(new MemberFuncWraper<ObjectPointer, MemberFunction>(object, member)) {}
    virtual ~Delegate() = default;
    Delegate(const Delegate&) = delete;
    Delegate& operator=(const Delegate&) = delete;

    // Runs the handler; nothing for a delegate built around no wrapper.
    void handle(NetEventDispatcher& sender, VQXEvent& event);

private:
    std::unique_ptr<FuncWraper> m_wrapper;
};

} // namespace VQBaseLib
