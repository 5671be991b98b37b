#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace eng {

class HttpRequest;

// What a transfer gave: success, HTTP status, body bytes and an error text.
// Succeeded means the transfer completed and the status is 2xx; otherwise the
// error text says why (curl's message, "HTTP status 404", a time or size
// limit). The body is kept whatever the status (a 404 page is still there).
class HttpResponse : public Ref {
public:
    // Retains the request for the response's life.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return m_request; }
    bool isSucceed() const { return m_succeeded; }
    // 0 when no HTTP answer arrived (connection refused, time limit).
    long getResponseCode() const { return m_responseCode; }
    const std::string& getResponseData() const { return m_body; }
    const std::string& getErrorBuffer() const { return m_error; }

    void setSucceed(bool succeeded) { m_succeeded = succeeded; }
    void setResponseCode(long code) { m_responseCode = code; }
    void setResponseData(std::string body) { m_body = std::move(body); }
    void setErrorBuffer(std::string error) { m_error = std::move(error); }

private:
    HttpRequest* m_request;
    bool m_succeeded = false;
    long m_responseCode = 0;
    std::string m_body;
    std::string m_error;
};

} // namespace eng
