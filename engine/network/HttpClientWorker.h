#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/network/HttpClient.h"
#include "engine/network/HttpTransfer.h"

namespace eng {

// The client's one worker thread: runs every transfer in one libcurl multi
// handle, sleeping in curl_multi_poll until a socket, a time limit or a new
// job wakes it. Jobs and results cross between the threads as plain data
// under one mutex; the worker never sees an engine object.
class HttpClient::Worker {
public:
    Worker();
    // Stops the thread; transfers still running are dropped unreported.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Main thread: queue a transfer, or drop transfers by id (queued or
    // running; their results, if already there, stay to be ignored). With
    // wakeNow false the worker sees the job at its next wake (wake()).
    void start(HttpTransferJob job, bool wakeNow = true);
    void cancel(std::vector<uint64_t> ids);
    // Main thread: makes the worker look at its queue.
    void wake();
    // Main thread: the results that arrived since the last call.
    std::vector<HttpTransferResult> takeResults();

private:
    void run();
    // Moves the queued jobs and cancellations into the multi handle; false
    // once the worker is to stop.
    bool takeQueued();
    void admit(HttpTransferJob job);
    void drop(uint64_t id);
    CURL* takeHandle();
    void keepHandle(CURL* easy);
    void collectFinished();
    void report(HttpTransferResult result);

    CURLM* m_multi;

    std::mutex m_mutex;
    std::vector<HttpTransferJob> m_queued;
    std::vector<uint64_t> m_cancelled;
    std::vector<HttpTransferResult> m_results;
    // Read every frame without the lock: most frames have no results.
    std::atomic<bool> m_hasResults{false};
    bool m_stopping = false;
    // A wake-up is on its way and the worker has not looked at the queue
    // since: another one would only cost a system call.
    bool m_wakePending = false;

    // Worker thread only.
    std::unordered_map<uint64_t, std::unique_ptr<HttpTransfer>> m_transfers;
    // Handles of ended transfers, reset for the next ones: making a handle
    // costs about as much as a short transfer on a kept connection.
    std::vector<CURL*> m_idleHandles;

    std::thread m_thread;
};

} // namespace eng
