/*
 * Drives a worker from Prepare() through repeated Kernel() calls to Finish(). A worker that ends
 * by itself still counts as joinable, so Stop() is needed before another Start().
 */
#include "BaseLib/Thread.h"

#include "BaseLib/Fatal.h"

#include <cerrno>
#include <csignal>
#include <cstring>

namespace VQBaseLib {

int Thread::Start() {
    if (m_joinable) return -1;
    if (Prepare() < 0) return -1;
    // Cleared before creation, or the new worker could see the old flag and quit without a step.
    m_stop = false;
    int rc = pthread_create(&m_threadId, nullptr, &Thread::threadfun, this);
    if (rc != 0) FatalError("pthreadcreate() failed: %s\n", std::strerror(rc));
    m_joinable = true;
    return 0;
}

int Thread::Stop() {
    m_stop = true;
    if (m_joinable) {
        int rc = pthread_join(m_threadId, nullptr);
        if (rc != 0) FatalError("pthreadjoin() failed: %s\n", std::strerror(rc));
        m_joinable = false;
    }
    // Runs after the join, so it cannot overlap Kernel().
    Finish();
    return 0;
}

bool Thread::IsCurrectThreadRunning() {
    // A handle that was never created or is already joined is dead; signalling it is undefined.
    if (!m_joinable) return false;
    // Signal 0 delivers nothing and only checks the handle.
    int rc = pthread_kill(m_threadId, 0);
    return rc != ESRCH && rc != EINVAL;
}

void* Thread::threadfun(void* self) {
    static_cast<Thread*>(self)->Run();
    return reinterpret_cast<void*>(1);
}

void Thread::Run() {
    while (!m_stop) {
        if (Kernel() < 0) break;
    }
}

} // namespace VQBaseLib
