#include "engine/network/HttpClient.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/network/HttpClientWorker.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {
HttpClient* g_client = nullptr;
}

// The completions' way onto the main thread: a function in the director's
// main-thread queue that hands over the finished transfers and queues itself
// again while requests are in flight. Only the main thread touches the
// scheduler, so a director that ends (and its scheduler with it) is never
// reached from the worker. The director drops the queued function unrun when
// it ends; the last copy going without having finished tells the client.
class HttpClient::Delivery {
public:
    explicit Delivery(HttpClient* client) : m_client(client) {}
    ~Delivery() {
        if (m_client && !m_finished) m_client->abandonInFlight();
    }

    static void queue(std::shared_ptr<Delivery> delivery) {
        Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [delivery] { delivery->run(delivery); });
    }

    // The client is going: a delivery still queued does nothing.
    void forgetClient() { m_client = nullptr; }

private:
    void run(const std::shared_ptr<Delivery>& self) {
        if (m_client) deliverFinished();
        if (m_client && !m_client->m_inFlight.empty()) {
            queue(self);
            return;
        }
        if (m_client) m_client->m_delivery = nullptr;
        m_finished = true;
    }

    void deliverFinished() {
        m_client->m_holdingWake = true;
        for (HttpTransferResult& result : m_client->m_worker->takeResults()) {
            m_client->deliver(std::move(result));
            // A completion may have destroyed the client.
            if (!m_client) return;
        }
        m_client->m_holdingWake = false;
        if (std::exchange(m_client->m_heldJobs, false)) m_client->m_worker->wake();
    }

    HttpClient* m_client;
    bool m_finished = false;
};

HttpClient* HttpClient::getInstance() {
    if (!g_client) g_client = new HttpClient();
    return g_client;
}

void HttpClient::destroyInstance() {
    // No longer the instance while it goes: a target released meanwhile
    // that asks for the client gets a new one, not this one half torn down.
    delete std::exchange(g_client, nullptr);
}

HttpClient::HttpClient() {
    // Reference-counted in libcurl and safe to call from any thread in the
    // versions that have curl_multi_wakeup.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_worker = new Worker();
}

HttpClient::~HttpClient() {
    if (m_delivery) m_delivery->forgetClient();
    delete std::exchange(m_worker, nullptr);
    std::unordered_map<uint64_t, HttpRequest*> inFlight = std::move(m_inFlight);
    m_inFlight.clear();
    for (auto& entry : inFlight) {
        entry.second->dropCompletion();
        entry.second->release();
    }
    curl_global_cleanup();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        log("HttpClient: send() of no request");
        return;
    }
    request->retain();
    HttpTransferJob job;
    job.id = ++m_lastId;
    job.type = request->getRequestType();
    job.url = request->getUrl();
    if (job.type == HttpRequest::Type::POST) job.body = request->getRequestData();
    job.headers = request->getHeaders();
    job.settings = m_settings;
    m_inFlight.emplace(job.id, request);
    m_heldJobs = m_heldJobs || m_holdingWake;
    m_worker->start(std::move(job), !m_holdingWake);
    ensureDelivery();
}

void HttpClient::ensureDelivery() {
    if (m_delivery) return;
    auto delivery = std::make_shared<Delivery>(this);
    m_delivery = delivery.get();
    Delivery::queue(std::move(delivery));
}

void HttpClient::deliver(HttpTransferResult result) {
    auto found = m_inFlight.find(result.id);
    if (found == m_inFlight.end()) return;
    HttpRequest* request = found->second;
    m_inFlight.erase(found);
    auto* response = new HttpResponse(request);
    response->setSucceed(result.succeeded);
    response->setResponseCode(result.responseCode);
    response->setResponseData(std::move(result.body));
    response->setErrorBuffer(std::move(result.error));
    request->complete(this, response);
    response->release();
    request->release();
}

void HttpClient::abandonInFlight() {
    m_delivery = nullptr;
    std::unordered_map<uint64_t, HttpRequest*> inFlight = std::move(m_inFlight);
    m_inFlight.clear();
    std::vector<uint64_t> ids;
    ids.reserve(inFlight.size());
    for (auto& entry : inFlight)
        ids.push_back(entry.first);
    m_worker->cancel(std::move(ids));
    for (auto& entry : inFlight) {
        entry.second->dropCompletion();
        entry.second->release();
    }
}

} // namespace eng
