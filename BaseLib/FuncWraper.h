#pragma once

namespace VQBaseLib {

class NetEventDispatcher;
class VQXEvent;

// A handler behind a Delegate: receives the dispatcher that raised an event and the event, which
// lives only for the call (Clone it to keep it).
class FuncWraper {
public:
    FuncWraper() = default;
    virtual ~FuncWraper() = default;
    FuncWraper(const FuncWraper&) = delete;
    FuncWraper& operator=(const FuncWraper&) = delete;

    virtual void handle(NetEventDispatcher& sender, VQXEvent& event) = 0;
};

} // namespace VQBaseLib
