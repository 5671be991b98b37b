#pragma once

// The process-wide instance of a platform service that other threads may
// reach first (downloader threads, Java callers): created on first use under
// a lock, destroyed only on request. There is no destruction at exit, so a
// late user during shutdown never meets a destroyed object.

#include <mutex>

namespace eng {

// T befriends InstanceHolder<T> when its constructor is private.
template <typename T> class InstanceHolder {
public:
    T* get() {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_instance) m_instance = new T();
        return m_instance;
    }

    // Deletes the instance; the next get() makes a fresh one. Pointers handed
    // out before are dangling afterwards, so call it only when no other thread
    // uses the service.
    void destroy() {
        std::lock_guard<std::mutex> lock(m_mutex);
        delete m_instance;
        m_instance = nullptr;
    }

private:
    std::mutex m_mutex;
    T* m_instance = nullptr;
};

} // namespace eng
