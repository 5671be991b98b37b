#include "engine/network/HttpRequest.h"

#include <utility>

namespace eng {

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

HttpRequest::~HttpRequest() { releaseTarget(); }

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
    // Retain first: the new target may be the one held already.
    if (target) target->retain();
    releaseTarget();
    m_callback = nullptr;
    m_target = target;
    m_selector = selector;
}

void HttpRequest::setResponseCallback(HttpResponseCallback callback) {
    releaseTarget();
    m_callback = std::move(callback);
}

void HttpRequest::complete(HttpClient* client, HttpResponse* response) {
    // Taken out before the call, so that a completion which sets a new one or
    // drops the request's last other reference leaves nothing half-run.
    Ref* target = std::exchange(m_target, nullptr);
    SEL_HttpResponse selector = std::exchange(m_selector, nullptr);
    HttpResponseCallback callback = std::exchange(m_callback, nullptr);
    if (target && selector) (target->*selector)(client, response);
    if (callback) callback(client, response);
    if (target) target->release();
}

void HttpRequest::dropCompletion() {
    releaseTarget();
    m_callback = nullptr;
}

void HttpRequest::releaseTarget() {
    if (Ref* target = std::exchange(m_target, nullptr)) target->release();
    m_selector = nullptr;
}

} // namespace eng
