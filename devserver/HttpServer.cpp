#include "devserver/HttpServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace devserver {

namespace {

constexpr MHD_UNSIGNED_LONG_LONG kBusyWaitMs = 250;

// What a connection keeps for its current request between the handler's
// calls: the URI as it came (libmicrohttpd's own decoding of the query
// would read "+" as a space) and whether the handler has been called once.
// It belongs to the connection, not the request, because libmicrohttpd may
// drop a connection after the URI is read without ever completing the
// request; a connection's close it always reports.
struct PendingRequest {
    std::string uri;
    bool started = false;
};

void onConnection(void*, MHD_Connection*, void** socketContext,
                  MHD_ConnectionNotificationCode code) {
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        *socketContext = new PendingRequest;
    } else {
        delete static_cast<PendingRequest*>(*socketContext);
        *socketContext = nullptr;
    }
}

void* onUri(void*, const char* uri, MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    auto* request = info ? static_cast<PendingRequest*>(info->socket_context) : nullptr;
    if (request) *request = PendingRequest{uri};
    return request;
}

MHD_Response* createResponse(const HttpServer::Response& answer) {
    if (answer.fd >= 0)
        return MHD_create_response_from_fd_at_offset64(answer.fileLength, answer.fd,
                                                       answer.fileOffset);
    return MHD_create_response_from_buffer(
        answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
}

MHD_Result queue(MHD_Connection* connection, const HttpServer::Response& answer) {
    MHD_Response* response = createResponse(answer);
    if (!response) return MHD_NO;
    if (!answer.contentType.empty())
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
    // Answers carry hashcodes and tokens: nothing on the way may keep them.
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
    for (const auto& [name, value] : answer.headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
    MHD_destroy_response(response);
    return queued;
}

std::string rangeOf(MHD_Connection* connection) {
    const char* range = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Range");
    return range ? range : "";
}

// The response is queued on the second call, once the request is read:
// queued on the first, libmicrohttpd closes the connection after it.
MHD_Result onRequest(void* server, MHD_Connection* connection, const char* path, const char* method,
                     const char*, const char*, size_t* uploadSize, void** context) {
    auto* request = static_cast<PendingRequest*>(*context);
    if (!request) return MHD_NO;
    if (!request->started) {
        request->started = true;
        return MHD_YES;
    }
    if (*uploadSize != 0) {
        // A GET has no body; one that comes anyway is read and left.
        *uploadSize = 0;
        return MHD_YES;
    }
    return queue(connection, static_cast<HttpServer*>(server)->respond(method, path, request->uri,
                                                                       rangeOf(connection)));
}

HttpServer::Response plainAnswer(int status, const char* text) {
    return HttpServer::Response{status, "text/plain; charset=utf-8", text};
}

} // namespace

HttpServer::HttpServer(EventLoop& loop, Handler handler)
    : m_loop(loop), m_handler(std::move(handler)) {}

HttpServer::~HttpServer() { close(); }

bool HttpServer::listen(uint16_t port, std::string& error) {
    std::string where = "127.0.0.1:" + std::to_string(port);
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        error = "cannot create a socket: " + std::string(strerror(errno));
        return false;
    }
    int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener, SOMAXCONN) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        error = "cannot listen on " + where + ": " + strerror(errno);
        ::close(listener);
        return false;
    }
    m_daemon = MHD_start_daemon(
        MHD_USE_EPOLL, 0, nullptr, nullptr, &onRequest, this, MHD_OPTION_LISTEN_SOCKET, listener,
        MHD_OPTION_NOTIFY_CONNECTION, &onConnection, nullptr, MHD_OPTION_URI_LOG_CALLBACK, &onUri,
        nullptr, MHD_OPTION_CONNECTION_TIMEOUT, kIdleSeconds, MHD_OPTION_END);
    const MHD_DaemonInfo* info =
        m_daemon ? MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_EPOLL_FD) : nullptr;
    if (!info) {
        error = "cannot serve HTTP on " + where + ": libmicrohttpd did not start";
        // A daemon that started owns the listener and closes it.
        if (m_daemon)
            MHD_stop_daemon(m_daemon);
        else
            ::close(listener);
        m_daemon = nullptr;
        return false;
    }
    m_epollFd = info->epoll_fd;
    m_port = ntohs(address.sin_port);
    m_loop.watch(m_epollFd, POLLIN, [this](short) { run(); });
    scheduleTimeout();
    return true;
}

void HttpServer::close() {
    if (!m_daemon) return;
    m_loop.unwatch(m_epollFd);
    m_loop.cancel(m_timer);
    // Closes the listener too: it was handed over with the daemon.
    MHD_stop_daemon(m_daemon);
    m_daemon = nullptr;
    m_epollFd = -1;
}

void HttpServer::serveFiles(const std::string& prefix, FileHandler handler) {
    m_filePrefix = prefix;
    m_fileHandler = std::move(handler);
}

HttpServer::Response HttpServer::respond(const std::string& method, const std::string& path,
                                         const std::string& uri, const std::string& range) const {
    if (m_fileHandler && path.compare(0, m_filePrefix.size(), m_filePrefix) == 0) {
        if (method != "GET" && method != "HEAD")
            return plainAnswer(405, "method not allowed: only GET and HEAD\n");
        return m_fileHandler(path.substr(m_filePrefix.size()), range);
    }
    if (path != "/") return plainAnswer(404, "not found: the account server serves only /\n");
    if (method != "GET") return plainAnswer(405, "method not allowed: only GET\n");
    size_t mark = uri.find('?');
    return m_handler(mark == std::string::npos ? std::string() : uri.substr(mark + 1));
}

void HttpServer::run() {
    MHD_run(m_daemon);
    scheduleTimeout();
}

// libmicrohttpd says how long it may wait: until a connection times out
// (it answers "no limit" while it has none), or not at all when it has
// work pending. A connection it closes for an error it could not answer
// (a request head that overflows its memory pool) is only let go on a
// later run, which neither its descriptor nor its time-out calls for, so
// while connections are open it runs at least every kBusyWaitMs.
void HttpServer::scheduleTimeout() {
    m_loop.cancel(m_timer);
    m_timer = 0;
    MHD_UNSIGNED_LONG_LONG waitMs = 0;
    if (MHD_get_timeout(m_daemon, &waitMs) != MHD_YES) return;
    int delay = static_cast<int>(std::min<MHD_UNSIGNED_LONG_LONG>(waitMs, kBusyWaitMs));
    m_timer = m_loop.after(delay, [this] {
        m_timer = 0;
        run();
    });
}

} // namespace devserver
