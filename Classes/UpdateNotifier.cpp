/*
 * Queues closures for the main thread and tests only when one runs whether its CUpdate still
 * lives. The typed posts all go through Post and look up the delegate at that moment, so the one
 * set then is told, not the one set at posting time.
 */
#include "Classes/UpdateNotifier.h"

#include <utility>

#include "Classes/CUpdate.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"

UpdateNotifier::UpdateNotifier(const Token& owner)
    : m_scheduler(eng::Director::getInstance()->getScheduler()), m_owner(owner) {}

void UpdateNotifier::Post(std::function<void(CUpdate& update)> notification) const {
    // The closure owns a copy of the weak token, so it does not depend on this notifier still
    // existing.
    m_scheduler->performFunctionInMainThread(
        [owner = m_owner, notification = std::move(notification)] {
            if (Token update = owner.lock()) notification(**update);
        });
}

void UpdateNotifier::PostError(ErrorCode code) const {
    Post([code](CUpdate& update) {
        if (UpdateEngineDelegate* delegate = update.GetDelegate()) delegate->onError(code);
    });
}

void UpdateNotifier::PostProgress(int percent) const {
    Post([percent](CUpdate& update) {
        if (UpdateEngineDelegate* delegate = update.GetDelegate()) delegate->onProgress(percent, 1);
    });
}

void UpdateNotifier::PostSuccess(const std::string& name, int size) const {
    Post([name, size](CUpdate& update) {
        if (UpdateEngineDelegate* delegate = update.GetDelegate()) delegate->onSuccess(name, size);
    });
}
