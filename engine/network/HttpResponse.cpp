/*
 * Holds one reference to a non-null request from construction until destruction.
 */
#include "engine/network/HttpResponse.h"

#include "engine/network/HttpRequest.h"

namespace eng {

HttpResponse::HttpResponse(HttpRequest* request) : m_request(request) {
    if (m_request) m_request->retain();
}

HttpResponse::~HttpResponse() {
    if (m_request) m_request->release();
}

} // namespace eng
