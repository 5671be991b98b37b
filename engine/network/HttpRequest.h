#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class HttpClient;
class HttpResponse;

// The completion of a request: called on the main thread with the client and
// the response, once, in a frame after the transfer ended.
using SEL_HttpResponse = void (Ref::*)(HttpClient* client, HttpResponse* response);
using HttpResponseCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

// One HTTP request: method, URL, optional body and headers, a tag that only
// labels it, and its completion. A request is sent once; the client keeps it
// (and the completion's target) alive until the completion ran.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };

    // An autoreleased GET request with no URL.
    static HttpRequest* create();

    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }
    void setUrl(std::string url) { m_url = std::move(url); }
    const std::string& getUrl() const { return m_url; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    const std::string& getTag() const { return m_tag; }
    // The body of a POST (bytes, zeros allowed); ignored for GET.
    void setRequestData(std::string body) { m_body = std::move(body); }
    const std::string& getRequestData() const { return m_body; }
    // Extra header lines, each "Name: value".
    void setHeaders(std::vector<std::string> headers) { m_headers = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return m_headers; }

    // The completion as a member of a reference-counted target. The target is
    // retained here and released once the completion ran (or the request is
    // destroyed unsent), so it outlives every request in flight for it.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    // The completion as a function; replaces a target form set before.
    void setResponseCallback(HttpResponseCallback callback);
    // Runs the completion set (none: nothing) and releases the target; the
    // completion runs at most once.
    void complete(HttpClient* client, HttpResponse* response);
    // Forgets the completion without running it and releases the target: the
    // client abandons a request it will never complete.
    void dropCompletion();

    ~HttpRequest() override;

private:
    HttpRequest() = default;
    void releaseTarget();

    Type m_type = Type::GET;
    std::string m_url;
    std::string m_tag;
    std::string m_body;
    std::vector<std::string> m_headers;
    Ref* m_target = nullptr;
    SEL_HttpResponse m_selector = nullptr;
    HttpResponseCallback m_callback;
};

} // namespace eng
