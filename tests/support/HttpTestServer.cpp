/*
 * Runs a libmicrohttpd daemon whose callbacks gather each request in a heap-allocated Exchange,
 * then pass it to answer(), which records it and asks the test's handler for a reply. The Exchange
 * travels as the library's per-request context from the URI callback through the access handler to
 * the completion callback. The list of requests is shared between the server's thread and the
 * test's, under m_mutex. The raw helpers at the end use a bare socket and no daemon.
 */
#include "tests/support/HttpTestServer.h"

#include <microhttpd.h>
#include <strings.h>
#include <sys/socket.h>

#include <stdexcept>

#include "tests/support/LoopbackListener.h"

namespace mobrel_test {

namespace {

// The request being received on one connection: made by the URI callback,
// filled by the access handler's calls, freed when the request completed.
struct Exchange {
    // Points at the server's m_answer, which outlives every exchange because the destructor stops
    // the daemon before the members go.
    const HttpTestServer::Handler* answer;
    HttpTestRequest request;
    bool headSeen = false;
};

// The returned pointer is what the access handler later finds in *context. The target is taken
// here because this callback gets the URI with its query still attached.
void* beginExchange(void* answer, const char* uri, MHD_Connection*) {
    auto* exchange = new Exchange{static_cast<const HttpTestServer::Handler*>(answer), {}};
    exchange->request.target = uri;
    return exchange;
}

void endExchange(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    delete static_cast<Exchange*>(*context);
    *context = nullptr;
}

MHD_Result addHeader(void* request, MHD_ValueKind, const char* name, const char* value) {
    // The library passes a null value for a header without one, which is stored as empty text.
    static_cast<HttpTestRequest*>(request)->headers.emplace_back(name, value ? value : "");
    return MHD_YES;
}

MHD_Result queueReply(MHD_Connection* connection, const HttpTestReply& reply) {
    // The library must copy the body: the reply is a temporary of handleCall, gone before the
    // bytes are sent.
    MHD_Response* response = MHD_create_response_from_buffer(
        reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.contentType.c_str());
    for (const auto& [name, value] : reply.headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
    // Gives up only this function's reference; a queued response lives on until the library has
    // sent it.
    MHD_destroy_response(response);
    return queued;
}

// The handler's calls for one request: the head, the body in pieces, then an
// empty call once all of it arrived, which answers.
MHD_Result handleCall(void*, MHD_Connection* connection, const char*, const char* method,
                      const char*, const char* data, size_t* size, void** context) {
    auto* exchange = static_cast<Exchange*>(*context);
    // The first call brings only the head. Returning MHD_YES without queueing a reply asks the
    // library to go on to the body.
    if (!exchange->headSeen) {
        exchange->headSeen = true;
        exchange->request.method = method;
        MHD_get_connection_values(connection, MHD_HEADER_KIND, &addHeader, &exchange->request);
        return MHD_YES;
    }
    // Setting the size to 0 reports the piece as consumed. A body that comes as 1000 and then 500
    // bytes takes two calls here, and the next call, with size 0, answers.
    if (*size != 0) {
        exchange->request.body.append(data, *size);
        *size = 0;
        return MHD_YES;
    }
    return queueReply(connection, (*exchange->answer)(exchange->request));
}

} // namespace

HttpTestServer::HttpTestServer(Handler handler) : m_handler(std::move(handler)), m_useTls(false) {
    start();
}

HttpTestServer::HttpTestServer(Handler handler, HttpTestTls tls)
    : m_handler(std::move(handler)), m_tls(std::move(tls)), m_useTls(true) {
    start();
}

HttpTestServer::~HttpTestServer() { MHD_stop_daemon(m_daemon); }

void HttpTestServer::start() {
    // Set before the daemon starts, since a request may reach the callbacks at once. It captures
    // this, so the object must stay where it is.
    m_answer = [this](const HttpTestRequest& request) { return answer(request); };
    MHD_AccessHandlerCallback handle = &handleCall;
    sockaddr_in address = loopback(0);
    unsigned int flags = MHD_USE_AUTO_INTERNAL_THREAD | (m_useTls ? MHD_USE_TLS : 0);
    if (m_useTls) {
        m_daemon = MHD_start_daemon(
            flags, 0, nullptr, nullptr, handle, nullptr, MHD_OPTION_SOCK_ADDR, &address,
            MHD_OPTION_URI_LOG_CALLBACK, &beginExchange, &m_answer, MHD_OPTION_NOTIFY_COMPLETED,
            &endExchange, nullptr, MHD_OPTION_HTTPS_MEM_KEY, m_tls.keyPem.c_str(),
            MHD_OPTION_HTTPS_MEM_CERT, m_tls.certPem.c_str(), MHD_OPTION_END);
    } else {
        m_daemon =
            MHD_start_daemon(flags, 0, nullptr, nullptr, handle, nullptr, MHD_OPTION_SOCK_ADDR,
                             &address, MHD_OPTION_URI_LOG_CALLBACK, &beginExchange, &m_answer,
                             MHD_OPTION_NOTIFY_COMPLETED, &endExchange, nullptr, MHD_OPTION_END);
    }
    // The destructor does not run after this throw, and there is no daemon to stop.
    if (!m_daemon) throw std::runtime_error("HttpTestServer: the server did not start");
    // Asked of the daemon because the address was bound with port 0, so the number exists only
    // after the start.
    m_port = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT)->port;
}

std::string HttpTestServer::url(const std::string& target) const {
    return url("127.0.0.1", target);
}

std::string HttpTestServer::url(const std::string& host, const std::string& target) const {
    return (m_useTls ? "https://" : "http://") + host + ":" + std::to_string(m_port) + target;
}

HttpTestReply HttpTestServer::answer(const HttpTestRequest& request) {
    {
        // The lock ends before the handler runs, so a handler may itself call requests().
        // Recording comes first, so a client that has its answer finds its request listed.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
    }
    return m_handler(request);
}

std::vector<HttpTestRequest> HttpTestServer::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The copy is made under the lock, so the caller can read it while more requests arrive.
    return m_requests;
}

size_t HttpTestServer::requestCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

std::string HttpTestRequest::header(const std::string& name) const {
    for (const auto& [headerName, value] : headers) {
        if (strcasecmp(headerName.c_str(), name.c_str()) == 0) return value;
    }
    return {};
}

void readRequestHead(int client) {
    std::string received;
    char buffer[4096];
    // Searches all the text so far, because the empty line may be split between two reads. Body
    // bytes that arrive in the same read as the head are consumed and dropped.
    while (received.find("\r\n\r\n") == std::string::npos) {
        ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        received.append(buffer, static_cast<size_t>(got));
    }
}

namespace {
bool sendAll(int client, const char* data, size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the test program. send may take only part, hence the loop.
        ssize_t sent = send(client, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}
} // namespace

void answerRaw(int client, const std::string& bytes) {
    readRequestHead(client);
    sendAll(client, bytes.data(), bytes.size());
}

void answerEndlessBody(int client, size_t limit) {
    readRequestHead(client);
    // With neither a length nor chunked encoding, the client must read the body until the
    // connection closes.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
    if (!sendAll(client, head.data(), head.size())) return;
    const std::string chunk(16 * 1024, 'x');
    // The limit is checked before each 16 KiB chunk, so the total rounds up: a limit of 20000
    // sends 32768 bytes, and 0 sends no body.
    for (size_t sent = 0; sent < limit; sent += chunk.size()) {
        if (!sendAll(client, chunk.data(), chunk.size())) return;
    }
}

} // namespace mobrel_test
