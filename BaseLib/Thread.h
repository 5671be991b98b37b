#pragma once

#include <pthread.h>

#include <atomic>

namespace VQBaseLib {

// One worker thread with a three-step life: Prepare() on the starting thread, Kernel()
// repeatedly on the worker until stopped, Finish() on the stopping thread. Start, Stop and
// IsCurrectThreadRunning belong to one controlling thread. A derived class must Stop() a
// started thread before it is destroyed: the worker calls into the derived object.
class Thread {
public:
    Thread() = default;
    virtual ~Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Runs Prepare(); when it fails (negative) returns -1 and creates no thread. Otherwise
    // clears the stop flag and starts the worker; returns 0. Also -1 while a worker from an
    // earlier Start has not been stopped yet.
    int Start();
    // Sets the stop flag, waits for the current Kernel() call to return and the worker to
    // end, then runs Finish(); returns 0. Without a started worker it only runs Finish().
    int Stop();
    // True from a successful Start until Stop unless the system reports the worker gone;
    // false when never started or already stopped.
    bool IsCurrectThreadRunning();

protected:
    virtual int Prepare() = 0;
    // One step of the worker; a negative result ends the worker.
    virtual int Kernel() = 0;
    virtual int Finish() = 0;

    // Polled by the worker before every Kernel() call; set in a derived constructor to
    // choose its value before the first Start.
    std::atomic<bool> m_stop{true};

private:
    static void* threadfun(void* self);
    void Run();

    pthread_t m_threadId{};
    // Whether m_threadId names a worker that still has to be joined.
    bool m_joinable = false;
};

} // namespace VQBaseLib
