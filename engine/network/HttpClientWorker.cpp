/*
 * Runs HTTP transfers on one thread around a libcurl multi handle. Jobs and cancelled ids are left
 * in lists under m_mutex, and a wake-up ends the worker's sleep. The loop in run() swaps those
 * lists out, turns jobs into transfers, lets curl advance them and puts the results in a third
 * list, which takeResults() empties. The transfer map and the idle easy handles belong to the
 * worker thread alone and need no lock. An easy handle must leave the multi handle before it is
 * reset or freed.
 */
#include "engine/network/HttpClientWorker.h"

#include <utility>

#include "engine/base/Assert.h"

namespace eng {

namespace {
// How long the worker sleeps with nothing to do before looking again; any
// new job wakes it at once, and running transfers' own timers cut it short.
constexpr int kIdlePollMilliseconds = 1000;
// Enough for the requests a game has in flight at once.
constexpr size_t kKeptHandles = 64;
} // namespace

HttpClient::Worker::Worker() : m_multi(curl_multi_init()) {
    ENG_ASSERT(m_multi != nullptr, "curl_multi_init failed");
    m_thread = std::thread([this] { run(); });
}

HttpClient::Worker::~Worker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    wake();
    // run() removes and frees its easy handles before it returns, so the multi handle may be freed
    // only after the join.
    m_thread.join();
    curl_multi_cleanup(m_multi);
}

void HttpClient::Worker::start(HttpTransferJob job, bool wakeNow) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queued.push_back(std::move(job));
    }
    if (wakeNow) wake();
}

void HttpClient::Worker::cancel(std::vector<uint64_t> ids) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled.insert(m_cancelled.end(), ids.begin(), ids.end());
    }
    wake();
}

std::vector<HttpTransferResult> HttpClient::Worker::takeResults() {
    std::vector<HttpTransferResult> results;
    if (!m_hasResults.load(std::memory_order_acquire)) return results;
    std::lock_guard<std::mutex> lock(m_mutex);
    results.swap(m_results);
    // Cleared under the lock that report() also holds, so a result added after the swap sets the
    // flag again and is not missed.
    m_hasResults.store(false, std::memory_order_relaxed);
    return results;
}

void HttpClient::Worker::wake() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // takeQueued() clears the flag in the same locked step that empties the lists, so whatever
        // was queued while it is set will still be picked up.
        if (std::exchange(m_wakePending, true)) return;
    }
    // If the worker is not polling at this moment, its next curl_multi_poll() returns at once, so
    // the wake-up is not lost.
    curl_multi_wakeup(m_multi);
}

void HttpClient::Worker::run() {
    while (takeQueued()) {
        int running = 0;
        curl_multi_perform(m_multi, &running);
        collectFinished();
        curl_multi_poll(m_multi, nullptr, 0, kIdlePollMilliseconds, nullptr);
    }
    for (auto& entry : m_transfers)
        curl_multi_remove_handle(m_multi, entry.second->handle());
    m_transfers.clear();
    for (CURL* easy : m_idleHandles)
        curl_easy_cleanup(easy);
    m_idleHandles.clear();
}

bool HttpClient::Worker::takeQueued() {
    std::vector<HttpTransferJob> queued;
    std::vector<uint64_t> cancelled;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) return false;
        m_wakePending = false;
        queued.swap(m_queued);
        cancelled.swap(m_cancelled);
    }
    // Jobs go before cancellations: an id queued and cancelled in one batch is admitted and then
    // dropped. The other order would find nothing to drop and let it run.
    for (HttpTransferJob& job : queued)
        admit(std::move(job));
    for (uint64_t id : cancelled)
        drop(id);
    return true;
}

void HttpClient::Worker::admit(HttpTransferJob job) {
    uint64_t id = job.id;
    auto transfer = std::make_unique<HttpTransfer>(std::move(job), takeHandle());
    if (!transfer->handle()) {
        report(HttpTransfer::failed(id, "could not create a transfer"));
        return;
    }
    CURLMcode added = curl_multi_add_handle(m_multi, transfer->handle());
    if (added != CURLM_OK) {
        report(HttpTransfer::failed(id, curl_multi_strerror(added)));
        return;
    }
    m_transfers.emplace(id, std::move(transfer));
}

void HttpClient::Worker::drop(uint64_t id) {
    auto found = m_transfers.find(id);
    if (found == m_transfers.end()) return;
    curl_multi_remove_handle(m_multi, found->second->handle());
    // The handle is taken out of the transfer first; otherwise the destructor run by erase() would
    // free a handle now kept for reuse.
    keepHandle(found->second->releaseHandle());
    m_transfers.erase(found);
}

CURL* HttpClient::Worker::takeHandle() {
    if (m_idleHandles.empty()) return curl_easy_init();
    CURL* easy = m_idleHandles.back();
    m_idleHandles.pop_back();
    return easy;
}

void HttpClient::Worker::keepHandle(CURL* easy) {
    if (m_idleHandles.size() == kKeptHandles) {
        curl_easy_cleanup(easy);
        return;
    }
    // Forgets every option; the connections stay in the multi handle's cache.
    curl_easy_reset(easy);
    m_idleHandles.push_back(easy);
}

void HttpClient::Worker::collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpTransfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // Copied out because drop() removes the handle, which invalidates the message. The result
        // is reported before drop() destroys the transfer.
        CURLcode code = message->data.result;
        report(transfer->finish(code));
        drop(transfer->id());
    }
}

void HttpClient::Worker::report(HttpTransferResult result) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_results.push_back(std::move(result));
    m_hasResults.store(true, std::memory_order_release);
}

} // namespace eng
