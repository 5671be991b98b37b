#pragma once

#include "BaseLib/FuncWraper.h"

namespace VQBaseLib {

// A free-function handler: Function is a pointer to void(NetEventDispatcher&, VQXEvent&).
template <typename Function> class GlobalFuncWraper : public FuncWraper {
public:
    explicit GlobalFuncWraper(Function function) : m_function(function) {}

    void handle(NetEventDispatcher& sender, VQXEvent& event) override { m_function(sender, event); }

private:
    Function m_function;
};

} // namespace VQBaseLib
