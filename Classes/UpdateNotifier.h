#pragma once

// The way back from an update task to its CUpdate: each notification is
// queued in the engine scheduler's main-thread queue and runs there in a
// later frame, with the CUpdate, unless that CUpdate has been destroyed
// meanwhile (then it is dropped). Copyable; any thread may post.

#include <functional>
#include <memory>
#include <string>

#include "Classes/UpdateEngineDelegate.h"

class CUpdate;

namespace eng {
class Scheduler;
}

class UpdateNotifier {
public:
    // The CUpdate's liveness token: it holds the CUpdate while that lives.
    using Token = std::shared_ptr<CUpdate*>;

    // Main thread: takes the running director's scheduler.
    explicit UpdateNotifier(const Token& owner);

    // Runs notification(update) on the main thread in a later frame.
    void Post(std::function<void(CUpdate& update)> notification) const;
    // The delegate's notifications, delivered when a delegate is set.
    void PostError(ErrorCode code) const;
    void PostProgress(int percent) const;
    void PostSuccess(const std::string& name, int size) const;

private:
    eng::Scheduler* m_scheduler;
    std::weak_ptr<CUpdate*> m_owner;
};
