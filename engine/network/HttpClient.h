#pragma once

#include <cstddef>
#include <string>

namespace eng {

class HttpRequest;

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
// worker thread, any number of requests in flight. send() may be called from
// the main thread at any time; each request's completion runs on the main
// thread, through the director's scheduler, in a frame after its transfer
// ended (never inside send()). Requests still in flight when the client is
// destroyed are abandoned: their completions do not run, their targets are
// released.
class HttpClient {
public:
    static HttpClient* getInstance();
    static void destroyInstance();

    // Queues the request (retained until its completion ran).
    void send(HttpRequest* request);

    void setSettings(const HttpClientSettings& settings);
    HttpClientSettings getSettings() const;

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    ~HttpClient();

    class Worker;
    Worker* m_worker;
};

} // namespace eng
