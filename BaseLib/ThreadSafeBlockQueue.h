#pragma once

#include "BaseLib/Fatal.h"
#include "BaseLib/Mutex.h"

#include <pthread.h>

#include <cerrno>
#include <ctime>
#include <deque>
#include <utility>

namespace VQBaseLib {

// Unbounded FIFO for any number of producers and consumers, with a take that waits in whole
// seconds. Elements are values: a queued pointer's pointee is never freed by the queue.
// A failing condition variable aborts the process with a message on standard error.
template <typename T, typename Container = std::deque<T>> class ThreadSafeBlockQueue {
public:
    ThreadSafeBlockQueue() {
        int rc = pthread_cond_init(&m_cond, nullptr);
        if (rc != 0) FatalError("pthread_cond_init() failed: %d\n", rc);
    }

    // Drops the remaining elements without freeing what they point to.
    ~ThreadSafeBlockQueue() {
        int rc = pthread_cond_destroy(&m_cond);
        if (rc != 0) FatalError("pthread_cond_destroy() failed: %d\n", rc);
    }

    ThreadSafeBlockQueue(const ThreadSafeBlockQueue&) = delete;
    ThreadSafeBlockQueue& operator=(const ThreadSafeBlockQueue&) = delete;

    // Appends at the tail and wakes one waiting consumer; returns 0.
    int Enqueue(T element) {
        m_mutex.Lock();
        m_container.push_back(std::move(element));
        m_mutex.Unlock();
        // Signalling after unlocking spares the woken consumer an immediate wait on the mutex.
        int rc = pthread_cond_signal(&m_cond);
        if (rc != 0) FatalError("pthread_cond_signal() failed: %d\n", rc);
        return 0;
    }

    // Takes the head into out: 0 = taken, 1 = still empty after timeoutSeconds (out untouched).
    // The deadline is the current whole second plus the time-out, so 0 never waits and n waits
    // between n - 1 and n seconds.
    int Dequeue(T& out, long timeoutSeconds) {
        m_mutex.Lock();
        while (m_container.empty()) {
            // The deadline has passed already: polling takes no system call, and the game's
            // frame polls its queues this way many times per frame.
            if (timeoutSeconds <= 0) {
                m_mutex.Unlock();
                return 1;
            }
            timespec deadline{std::time(nullptr) + timeoutSeconds, 0};
            int rc = pthread_cond_timedwait(&m_cond, m_mutex.NativeHandle(), &deadline);
            if (rc == ETIMEDOUT) {
                m_mutex.Unlock();
                return 1;
            }
            if (rc != 0) FatalError("pthread_cond_wait() failed: %d\n", rc);
        }
        out = std::move(m_container.front());
        m_container.pop_front();
        m_mutex.Unlock();
        return 0;
    }

private:
    Container m_container;
    Mutex m_mutex;
    pthread_cond_t m_cond;
};

} // namespace VQBaseLib
