/*
 * Resolves host names without blocking the caller, who repeats GetHostByName until it gets an
 * entry. A query first adopts a finished result, then searches the cache, and on a miss may launch
 * a detached thread and return null. The state value 1 admits one lookup at a time. The worker
 * publishes its record in the atomic slot before setting the state to 0, so the cache needs no
 * lock.
 */
#include "BaseLib/SockUtility.h"

#include "BaseLib/Log.h"
#include "BaseLib/VQClock.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>

namespace VQBaseLib {

hostent* SockUtility::m_hostTable[kCacheSize] = {};
int SockUtility::m_hostTableLen = 0;
hostent* SockUtility::m_overflowEntry = nullptr;
std::atomic<hostent*> SockUtility::m_finishedLookup{nullptr};
std::atomic<int> SockUtility::m_gethostbynameState{0};
uint64_t SockUtility::m_gethostbynametimeStart = 0;
pthread_t SockUtility::m_threadId{};

namespace {

// A host record owning all its parts: the name (taken over), no aliases, address type 0 and one
// address.
hostent* newHostEntry(char* name, const void* address, int length) {
    // Each part is its own allocation, matching freeHostEntry. The zeroed arrays supply the
    // terminators: the single alias slot is null, and the second address slot ends the list.
    auto* entry = static_cast<hostent*>(calloc(1, sizeof(hostent)));
    entry->h_name = name;
    entry->h_aliases = static_cast<char**>(calloc(1, sizeof(char*)));
    entry->h_addrtype = 0;
    entry->h_length = length;
    entry->h_addr_list = static_cast<char**>(calloc(2, sizeof(char*)));
    entry->h_addr_list[0] = static_cast<char*>(malloc(length));
    memcpy(entry->h_addr_list[0], address, length);
    return entry;
}

void freeHostEntry(hostent* entry) {
    if (entry == nullptr) return;
    free(entry->h_addr_list[0]);
    free(entry->h_addr_list);
    free(entry->h_aliases);
    free(entry->h_name);
    free(entry);
}

// The thread-safe lookup (the C library's gethostbyname shares one static record between
// threads); it accepts dotted-quad text too.
hostent* lookUp(char* name) {
    addrinfo hints{};
    // Restricting results to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // On failure the name still belongs to the caller; on success the new entry takes it over.
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) return nullptr;
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    hostent* entry = newHostEntry(name, &address->sin_addr, sizeof(address->sin_addr));
    freeaddrinfo(found);
    return entry;
}

} // namespace

const hostent* SockUtility::GetHostByName(const char* server) {
    if (server == nullptr || strlen(server) > kMaxNameLength) {
        VQ_TRACE(kLogFailure, "server name invalid:%s.", server == nullptr ? "(null)" : server);
        return nullptr;
    }
    // This comes before the cache search, so while a lookup runs even a cached name gets null.
    if (m_gethostbynameState.load(std::memory_order_acquire) == 1) {
        VQ_TRACE(kLogDetail, "The gethostbyname thread is running.");
        return nullptr;
    }
    // Adopting before searching lets the call that collects a result also return it.
    AdoptFinishedLookup();
    if (const hostent* cached = FindCached(server)) {
        VQ_TRACE(kLogDetail, "The gethostbyname thread is running.");
        return cached;
    }
    // Started at 10,000, a query at 11,500 sees 1,500 and is held back; one at 12,000 may start.
    // After the clock wraps, the unsigned difference is huge and passes.
    if (VQ_API_GET_TIME() - m_gethostbynametimeStart < kLookupSpacingMs) return nullptr;
    VQ_TRACE(kLogDetail, "start get server:%s.", server);
    int error = StartLookup(server);
    if (error != 0) VQ_TRACE(kLogDetail, "pthread_create failed:%d.", error);
    return nullptr;
}

void SockUtility::AdoptFinishedLookup() {
    // The exchange empties the slot as it reads, so one record can never be adopted twice.
    hostent* finished = m_finishedLookup.exchange(nullptr, std::memory_order_acquire);
    if (finished == nullptr) return;
    if (m_hostTableLen < kCacheSize) {
        m_hostTable[m_hostTableLen++] = finished;
        return;
    }
    freeHostEntry(m_overflowEntry);
    m_overflowEntry = finished;
}

const hostent* SockUtility::FindCached(const char* server) {
    for (int i = 0; i < m_hostTableLen; ++i) {
        if (strcmp(m_hostTable[i]->h_name, server) == 0) return m_hostTable[i];
    }
    if (m_overflowEntry != nullptr && strcmp(m_overflowEntry->h_name, server) == 0)
        return m_overflowEntry;
    return nullptr;
}

int SockUtility::StartLookup(const char* server) {
    m_gethostbynametimeStart = VQ_API_GET_TIME();
    // Marked busy before the thread is created; otherwise a quick lookup could store 0 first and
    // have it overwritten with 1.
    m_gethostbynameState.store(1, std::memory_order_release);
    // The thread gets its own copy: the caller's text need not outlive a lookup that the
    // caller may stop waiting for.
    char* name = strdup(server);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Nothing joins the lookup thread, so it must be detached to release its resources on exit.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    int error = pthread_create(&m_threadId, &attributes, threadGetHostByNameProcess, name);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        // No thread took the copy over, so it is freed here.
        free(name);
        m_gethostbynameState.store(0, std::memory_order_release);
    }
    return error;
}

void* SockUtility::threadGetHostByNameProcess(void* server) {
    char* name = static_cast<char*>(server);
    hostent* entry = lookUp(name);
    if (entry == nullptr) {
        // The resolver stays busy: the waiting connect ends with its own time-out.
        free(name);
        return nullptr;
    }
    // A result a stale lookup left untaken is superseded.
    freeHostEntry(m_finishedLookup.exchange(entry, std::memory_order_acq_rel));
    // Idle is announced after the result is in the slot, so a query that sees this store also
    // finds the record.
    m_gethostbynameState.store(0, std::memory_order_release);
    return nullptr;
}

void SockUtility::Clearup() {
    // A result not yet adopted is in neither the table nor the overflow entry, so it is freed
    // separately.
    freeHostEntry(m_finishedLookup.exchange(nullptr, std::memory_order_acquire));
    for (int i = 0; i < m_hostTableLen; ++i) {
        freeHostEntry(m_hostTable[i]);
        m_hostTable[i] = nullptr;
    }
    m_hostTableLen = 0;
    freeHostEntry(m_overflowEntry);
    m_overflowEntry = nullptr;
}

} // namespace VQBaseLib
