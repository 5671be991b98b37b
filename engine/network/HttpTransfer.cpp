#include "engine/network/HttpTransfer.h"

#include <limits>
#include <utility>

namespace eng {

HttpTransfer::HttpTransfer(HttpTransferJob job, CURL* easy) : m_job(std::move(job)), m_easy(easy) {
    if (m_easy) configure();
}

HttpTransfer::~HttpTransfer() {
    if (m_easy) curl_easy_cleanup(m_easy);
    curl_slist_free_all(m_headerList);
}

CURL* HttpTransfer::releaseHandle() { return std::exchange(m_easy, nullptr); }

void HttpTransfer::configure() {
    const HttpClientSettings& settings = m_job.settings;
    curl_easy_setopt(m_easy, CURLOPT_URL, m_job.url.c_str());
    curl_easy_setopt(m_easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_curlError);
    // Signals belong to the game; without this, name look-ups with a time
    // limit would raise SIGALRM in the worker.
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutSeconds);
    curl_easy_setopt(m_easy, CURLOPT_TIMEOUT, settings.totalTimeoutSeconds);
    // A declared length over the limit ends the transfer before any body
    // arrives; collectBody() catches the undeclared ones.
    if (settings.maxBodyBytes <= static_cast<size_t>(std::numeric_limits<curl_off_t>::max()))
        curl_easy_setopt(m_easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(settings.maxBodyBytes));
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::collectBody);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    for (const std::string& header : m_job.headers)
        m_headerList = curl_slist_append(m_headerList, header.c_str());
    configureBody();
    if (m_headerList) curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headerList);
    configureTrust();
}

void HttpTransfer::configureBody() {
    if (m_job.type != HttpRequest::Type::POST) return;
    curl_easy_setopt(m_easy, CURLOPT_POST, 1L);
    // Without it curl waits up to a second for "100 Continue" before a
    // larger body.
    m_headerList = curl_slist_append(m_headerList, "Expect:");
    // With an explicit size curl sends the bytes as they are, zeros included.
    curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(m_job.body.size()));
    curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, m_job.body.data());
}

void HttpTransfer::configureTrust() {
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_job.settings.caFile.empty())
        curl_easy_setopt(m_easy, CURLOPT_CAINFO, m_job.settings.caFile.c_str());
}

size_t HttpTransfer::collectBody(char* data, size_t size, size_t count, void* transfer) {
    auto* self = static_cast<HttpTransfer*>(transfer);
    size_t bytes = size * count;
    if (bytes > self->m_job.settings.maxBodyBytes - self->m_body.size()) {
        self->m_bodyTooLarge = true;
        // Any count other than the one given ends the transfer.
        return 0;
    }
    self->m_body.append(data, bytes);
    return bytes;
}

HttpTransferResult HttpTransfer::finish(CURLcode code) {
    HttpTransferResult result;
    result.id = m_job.id;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &result.responseCode);
    result.body = std::move(m_body);
    if (code != CURLE_OK || m_bodyTooLarge) {
        result.error = errorText(code);
    } else if (result.responseCode < 200 || result.responseCode > 299) {
        result.error = "HTTP status " + std::to_string(result.responseCode);
    } else {
        result.succeeded = true;
    }
    return result;
}

HttpTransferResult HttpTransfer::failed(uint64_t id, std::string error) {
    HttpTransferResult result;
    result.id = id;
    result.error = std::move(error);
    return result;
}

std::string HttpTransfer::errorText(CURLcode code) const {
    if (m_bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return "body larger than " + std::to_string(m_job.settings.maxBodyBytes) + " bytes";
    if (m_curlError[0] != '\0') return m_curlError;
    return curl_easy_strerror(code);
}

} // namespace eng
