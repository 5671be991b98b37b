#pragma once

// An HTTP/1.1 server on 127.0.0.1 driven by the shared event loop:
// libmicrohttpd with no thread of its own, its epoll descriptor watched by
// the loop and its time-outs kept as a loop timer. A handler turns each
// request (method, path, raw query) into a response; it runs in the loop,
// so it must not block for long. Only GET is served, on the path "/";
// another method or path gets 405 or 404 with the handler never asked,
// except below a path prefix given to serveFiles(), whose handler answers
// GET and HEAD with files.
// Connections idle for kIdleSeconds are closed; the HTTP parsing and its
// limits (such as 32 KiB of request head) are libmicrohttpd's.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/EventLoop.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace devserver {

class HttpServer {
public:
    struct Response {
        Response() = default;
        Response(int status, std::string contentType, std::string body)
            : status(status), contentType(std::move(contentType)), body(std::move(body)) {}

        int status = 200;
        std::string contentType;
        std::string body;
        // Instead of body: fileLength bytes of the open file fd from
        // fileOffset (the server closes fd).
        int fd = -1;
        uint64_t fileOffset = 0;
        uint64_t fileLength = 0;
        // Further header lines (Content-Range, Accept-Ranges).
        std::vector<std::pair<std::string, std::string>> headers;
    };
    // Called with the query string as it came (after "?", still encoded).
    using Handler = std::function<Response(const std::string& query)>;
    // Called with the path after the prefix (decoded) and the request's
    // Range header ("" when it has none).
    using FileHandler = std::function<Response(const std::string& path, const std::string& range)>;

    static constexpr unsigned kIdleSeconds = 30;

    HttpServer(EventLoop& loop, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on 127.0.0.1:port, 0 letting the system pick. False with a
    // one-line reason in error.
    bool listen(uint16_t port, std::string& error);
    uint16_t port() const { return m_port; }
    // Closes the listener and every connection.
    void close();
    // Hands the paths that start with prefix ("/Resources/") to handler.
    void serveFiles(const std::string& prefix, FileHandler handler);

    // The response to one request (called from libmicrohttpd's callback).
    Response respond(const std::string& method, const std::string& path, const std::string& uri,
                     const std::string& range) const;

private:
    void run();
    void scheduleTimeout();

    EventLoop& m_loop;
    Handler m_handler;
    std::string m_filePrefix;
    FileHandler m_fileHandler;
    MHD_Daemon* m_daemon = nullptr;
    int m_epollFd = -1;
    uint16_t m_port = 0;
    EventLoop::TimerId m_timer = 0;
};

} // namespace devserver
