#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct MHD_Daemon;

namespace mobrel_test {

// One request as the test server got it.
struct HttpTestRequest {
    std::string method;
    // The request target exactly as on the wire: path and query, undecoded.
    std::string target;
    // Name and value of each header line, names as sent.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The value of the first header of that name (any case); empty when absent.
    std::string header(const std::string& name) const;
};

// What the handler answers.
struct HttpTestReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    // Further header lines (a redirect's Location, a cookie).
    std::vector<std::pair<std::string, std::string>> headers;
};

// PEM texts of the key and certificate an https test server presents
// (tests/support/TestCertificates.h makes them with a test CA).
struct HttpTestTls {
    std::string keyPem;
    std::string certPem;
};

// A real HTTP/1.1 server on 127.0.0.1 (port chosen by the system) for tests,
// on libmicrohttpd with its own thread: every request is recorded, then
// answered by the handler, which runs on the server's thread. Keep-alive and
// many connections at once work as with any server. The destructor stops the
// server and waits for its thread.
class HttpTestServer {
public:
    using Handler = std::function<HttpTestReply(const HttpTestRequest& request)>;

    // Plain http.
    explicit HttpTestServer(Handler handler);
    // https with the given key and certificate.
    HttpTestServer(Handler handler, HttpTestTls tls);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:PORT" (https for a TLS server) followed by target.
    std::string url(const std::string& target = "/") const;
    // "http(s)://HOST:PORT" + target, for a TLS test that names the server
    // by another name (localhost) than its address.
    std::string url(const std::string& host, const std::string& target) const;

    // Every request answered so far, in the order they arrived. Any thread.
    std::vector<HttpTestRequest> requests() const;
    size_t requestCount() const;

private:
    void start();
    HttpTestReply answer(const HttpTestRequest& request);

    Handler m_handler;
    // What libmicrohttpd's callbacks reach: records, then asks the handler.
    Handler m_answer;
    HttpTestTls m_tls;
    bool m_useTls;
    MHD_Daemon* m_daemon = nullptr;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::vector<HttpTestRequest> m_requests;
};

// Peers that misbehave in ways no real server does, for a LoopbackServer's
// serve function (tests/support/LoopbackServer.h).

// Reads the client's request head (up to the empty line, or until the
// client closes); the body, if any, is left unread.
void readRequestHead(int client);
// Reads the request head, then answers `bytes` as they are and closes.
void answerRaw(int client, const std::string& bytes);
// Reads the request head, then sends a 200 answer with no length and a body
// that goes on until the client hangs up (or `limit` bytes were sent).
void answerEndlessBody(int client, size_t limit = 256 * 1024 * 1024);

} // namespace mobrel_test
