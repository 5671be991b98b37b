#pragma once

#include <netdb.h>
#include <pthread.h>

#include <atomic>
#include <cstdint>

namespace VQBaseLib {

// The process's one host-name resolver. Each lookup runs on its own short-lived detached thread;
// completed lookups are cached (first address only). The lookup thread hands its result over
// through one atomic slot and the querying thread moves it into the cache, so the cache itself is
// touched only by the thread that owns the sockets. Lookups start at most once every 2000 ms.
class SockUtility {
public:
    static constexpr int kCacheSize = 10;
    static constexpr int kMaxNameLength = 1024;
    static constexpr uint64_t kLookupSpacingMs = 2000;

    // The entry for server (exact, case-sensitive match), or null for "not available yet": a
    // lookup is running, is started by this call, or is held back by the spacing. Null also for
    // a null name or one longer than 1024 characters. The entry stays valid until Clearup().
    static const hostent* GetHostByName(const char* server);
    // Body of a lookup thread; takes ownership of the name copy it is given.
    static void* threadGetHostByNameProcess(void* server);

    // VQ_API_GET_TIME when the latest lookup was started.
    static uint64_t GetLookupStart() { return m_gethostbynametimeStart; }
    // Marks the resolver idle; a connect that gave up waiting does this, since a failed lookup
    // leaves the resolver busy.
    static void SetIdle() { m_gethostbynameState.store(0, std::memory_order_release); }
    // Frees every cached entry; called when the last socket goes.
    static void Clearup();

private:
    static void AdoptFinishedLookup();
    static const hostent* FindCached(const char* server);
    // Starts a lookup thread for server: 0, or pthread_create's error with the resolver left
    // idle. GetHostByName writes the log lines of a start.
    static int StartLookup(const char* server);

    static hostent* m_hostTable[kCacheSize];
    static int m_hostTableLen;
    // A finished lookup whose result did not fit the full cache: still answers its own name, so
    // the connect that waits for it ends in time. Replaced by the next such result.
    static hostent* m_overflowEntry;
    // A lookup thread's result, not yet taken by the owning thread.
    static std::atomic<hostent*> m_finishedLookup;
    static std::atomic<int> m_gethostbynameState;
    static uint64_t m_gethostbynametimeStart;
    static pthread_t m_threadId;
};

} // namespace VQBaseLib
