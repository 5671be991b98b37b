#pragma once

#include <pthread.h>

namespace VQBaseLib {

// A plain (non-recursive) POSIX mutex. Any failure of the primitive except destruction
// and a busy TryLock aborts the process with a message on standard error.
class Mutex {
public:
    Mutex();
    // A failed destruction is reported on standard error and otherwise ignored.
    virtual ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // Blocks until the caller holds the mutex; returns 0.
    int Lock();
    // Releases the mutex held by the caller; returns 0.
    int Unlock();
    // Tries once without waiting: 0 = now held by the caller, 1 = held by someone else.
    int TryLock();

    // The underlying handle, for condition variables that wait with this mutex.
    pthread_mutex_t* NativeHandle() { return &m_mutex; }

private:
    pthread_mutex_t m_mutex;
};

} // namespace VQBaseLib
