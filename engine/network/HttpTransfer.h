#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"

namespace eng {

// What the worker needs of a request, copied on the main thread when it is
// sent: the worker never touches the request object itself.
struct HttpTransferJob {
    uint64_t id = 0;
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::string url;
    std::string body;
    std::vector<std::string> headers;
    HttpClientSettings settings;
};

// How a transfer ended, handed back to the main thread.
struct HttpTransferResult {
    uint64_t id = 0;
    bool succeeded = false;
    long responseCode = 0;
    std::string body;
    std::string error;
};

// One libcurl easy handle set up from a job: HTTP and HTTPS only, no
// redirects followed, peer and host name verified, the job's time limits,
// the body collected up to the job's size limit. Worker thread only.
class HttpTransfer {
public:
    // Sets up `easy` (a new or a reset handle; null when libcurl could not
    // make one), which the transfer owns until handed back.
    HttpTransfer(HttpTransferJob job, CURL* easy);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Null when libcurl could not make a handle.
    CURL* handle() const { return m_easy; }
    uint64_t id() const { return m_job.id; }

    // Gives the handle back for another transfer; the transfer is done with it.
    CURL* releaseHandle();

    // The result once libcurl reported the transfer done with `code`.
    HttpTransferResult finish(CURLcode code);
    // The result of a transfer that never started.
    static HttpTransferResult failed(uint64_t id, std::string error);

private:
    void configure();
    void configureBody();
    void configureTrust();
    std::string errorText(CURLcode code) const;
    static size_t collectBody(char* data, size_t size, size_t count, void* transfer);

    HttpTransferJob m_job;
    CURL* m_easy;
    curl_slist* m_headerList = nullptr;
    std::string m_body;
    bool m_bodyTooLarge = false;
    char m_curlError[CURL_ERROR_SIZE] = {};
};

} // namespace eng
