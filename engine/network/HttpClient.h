#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace eng {

class HttpRequest;
struct HttpTransferResult;

// Limits and trust of the client; each applies to requests sent after it was set.
struct HttpClientSettings {
    // Seconds to establish the connection (TCP and TLS), and for the whole
    // transfer; a request that runs past either fails with an error text.
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 30;
    // A body longer than this fails the request ("body larger than N bytes").
    size_t maxBodyBytes = 4 * 1024 * 1024;
    // PEM file of the certificate authorities trusted for https; empty: the
    // system's bundle. Peer and host name are always verified.
    std::string caFile;
};

// The engine's asynchronous HTTP client: libcurl's multi interface on one
// worker thread, any number of requests in flight. HTTP and HTTPS only;
// redirects are not followed (a 3xx is an answer like any other, and fails).
// Main thread only, like the director: send() may be called at any time;
// each request's completion runs on the main thread, through the director's
// scheduler, in a frame after its transfer ended (never inside send()).
// Requests still in flight when the client is destroyed are abandoned: their
// completions do not run, their targets are released. The same holds when
// the director ends with requests in flight (the director drops its
// scheduled work), so nothing of one director's life reaches the next.
class HttpClient {
public:
    static HttpClient* getInstance();
    static void destroyInstance();

    // Queues the request (retained until its completion ran).
    void send(HttpRequest* request);

    void setSettings(const HttpClientSettings& settings) { m_settings = settings; }
    HttpClientSettings getSettings() const { return m_settings; }

    // Requests sent whose completion has not run yet.
    size_t getInFlightCount() const { return m_inFlight.size(); }

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    class Worker;
    class Delivery;

    HttpClient();
    ~HttpClient();

    // Completes the request of one finished transfer (none: it was
    // abandoned). The completion may destroy the client, so nothing here
    // touches it after the call.
    void deliver(HttpTransferResult result);
    // The frames' delivery keeps going while requests are in flight.
    void ensureDelivery();
    // The director ended with the delivery still queued.
    void abandonInFlight();

    Worker* m_worker;
    HttpClientSettings m_settings;
    uint64_t m_lastId = 0;
    std::unordered_map<uint64_t, HttpRequest*> m_inFlight;
    // The delivery queued in the scheduler, if any (owned by the scheduler).
    Delivery* m_delivery = nullptr;
    // While completions run, the requests they send go to the worker in one
    // wake-up after the last of them.
    bool m_holdingWake = false;
    bool m_heldJobs = false;
};

} // namespace eng
