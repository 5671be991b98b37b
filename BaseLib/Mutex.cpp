/*
 * Wraps the pthread mutex calls so that callers need not check for errors: an unexpected result
 * from locking or unlocking ends the process, and the 0 from Lock and Unlock carries no news.
 */
#include "BaseLib/Mutex.h"

#include "BaseLib/Fatal.h"

#include <cerrno>

namespace VQBaseLib {

Mutex::Mutex() {
    int rc = pthread_mutex_init(&m_mutex, nullptr);
    if (rc != 0) FatalError("pthread_mutex_init() failed: %d\n", rc);
}

Mutex::~Mutex() {
    int rc = pthread_mutex_destroy(&m_mutex);
    if (rc != 0) ReportError("pthread_mutex_destroy() failed: %d\n", rc);
}

int Mutex::Lock() {
    int rc = pthread_mutex_lock(&m_mutex);
    if (rc != 0) FatalError("pthread_mutex_lock() failed: %d\n", rc);
    return 0;
}

int Mutex::Unlock() {
    int rc = pthread_mutex_unlock(&m_mutex);
    if (rc != 0) FatalError("pthread_mutex_unlock() failed: %d\n", rc);
    return 0;
}

int Mutex::TryLock() {
    int rc = pthread_mutex_trylock(&m_mutex);
    // Busy is an ordinary answer here, so it is sorted out before the fatal check.
    if (rc == EBUSY) return 1;
    if (rc != 0) FatalError("pthread_mutex_trylock() failed: %d\n", rc);
    return 0;
}

} // namespace VQBaseLib
