#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/HttpTestServer.h"
#include "tests/support/LoopbackListener.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificates.h"

using eng::Director;
using eng::HttpClient;
using eng::HttpClientSettings;
using eng::HttpRequest;
using eng::HttpResponse;
using namespace mobrel_test;

namespace {

// What one completion saw, and in which frame it ran.
struct Outcome {
    int calls = 0;
    bool succeeded = false;
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    unsigned int frame = 0;
};

HttpTestReply reply(int status, std::string body, std::string type = "text/plain") {
    HttpTestReply answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.contentType = std::move(type);
    return answer;
}

class HttpClientTest : public ::testing::Test {
protected:
    void TearDown() override {
        HttpClient::destroyInstance();
        Director::destroyInstance();
    }

    HttpClient* client() { return HttpClient::getInstance(); }

    // Small limits, so that a request the peer never ends fails quickly.
    void useLimits(long totalSeconds, size_t maxBodyBytes = 1024 * 1024) {
        HttpClientSettings settings;
        settings.connectTimeoutSeconds = 1;
        settings.totalTimeoutSeconds = totalSeconds;
        settings.maxBodyBytes = maxBodyBytes;
        settings.caFile = client()->getSettings().caFile;
        client()->setSettings(settings);
    }

    // Sends a request whose completion fills the returned outcome.
    std::shared_ptr<Outcome> send(const std::string& url,
                                  HttpRequest::Type type = HttpRequest::Type::GET,
                                  std::string body = {}, std::vector<std::string> headers = {}) {
        auto outcome = std::make_shared<Outcome>();
        HttpRequest* request = HttpRequest::create();
        request->setRequestType(type);
        request->setUrl(url);
        request->setTag("tag " + url);
        request->setRequestData(std::move(body));
        request->setHeaders(std::move(headers));
        request->setResponseCallback([outcome](HttpClient*, HttpResponse* response) {
            ++outcome->calls;
            outcome->succeeded = response->isSucceed();
            outcome->code = response->getResponseCode();
            outcome->body = response->getResponseData();
            outcome->error = response->getErrorBuffer();
            outcome->tag = response->getHttpRequest()->getTag();
            outcome->frame = Director::getInstance()->getTotalFrames();
        });
        client()->send(request);
        return outcome;
    }

    void frame() { Director::getInstance()->mainLoop(1.0f / 60); }

    // Runs frames until `done` holds; a safety net against a hang, not a
    // measure of speed.
    bool runFramesUntil(const std::function<bool()>& done) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::shared_ptr<Outcome> sendAndWait(const std::string& url,
                                         HttpRequest::Type type = HttpRequest::Type::GET,
                                         std::string body = {},
                                         std::vector<std::string> headers = {}) {
        auto outcome = send(url, type, std::move(body), std::move(headers));
        EXPECT_TRUE(runFramesUntil([&] { return outcome->calls > 0; })) << url;
        return outcome;
    }
};

// --- answers of a real server ------------------------------------------------

struct AnswerCase {
    const char* name;
    HttpTestReply answer;
    bool succeeded;
    const char* error;
};

// The status decides success; the body is there whatever the status.
TEST_F(HttpClientTest, ReportsEachAnswerWithStatusBodyAndError) {
    const std::vector<AnswerCase> cases = {
        {"json", reply(200, R"({"errorcode":1,"guid":"g"})", "application/json"), true, ""},
        {"created", reply(201, "made"), true, ""},
        {"empty", reply(200, ""), true, ""},
        {"not found", reply(404, "no such page"), false, "HTTP status 404"},
        {"server error", reply(500, "it broke"), false, "HTTP status 500"},
        {"redirect", reply(302, "moved"), false, "HTTP status 302"},
    };
    std::map<std::string, HttpTestReply> answers;
    for (const AnswerCase& answerCase : cases)
        answers["/" + std::to_string(answers.size())] = answerCase.answer;
    answers["/5"].headers = {{"Location", "/0"}};
    HttpTestServer server([&answers](const HttpTestRequest& request) {
        auto found = answers.find(request.target);
        return found == answers.end() ? reply(400, "unexpected") : found->second;
    });

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        auto outcome = sendAndWait(server.url("/" + std::to_string(i)));
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->succeeded, cases[i].succeeded);
        EXPECT_EQ(outcome->code, cases[i].answer.status);
        EXPECT_EQ(outcome->body, cases[i].answer.body);
        EXPECT_EQ(outcome->error, cases[i].error);
        EXPECT_EQ(outcome->tag, "tag " + server.url("/" + std::to_string(i)));
    }
    // The redirect was not followed.
    EXPECT_EQ(server.requestCount(), cases.size());
}

// The URL goes out as given (no decoding, no re-encoding), with the headers
// set on the request.
TEST_F(HttpClientTest, SendsTheTargetAndHeadersAsGiven) {
    HttpTestServer server([](const HttpTestRequest&) { return reply(200, "ok"); });
    const std::string target = "/path%20x/a+b?user=%E4%B8%AD&sign=a%2Fb&empty=";

    auto outcome = sendAndWait(server.url(target), HttpRequest::Type::GET, "ignored for GET",
                               {"X-Game: mobrel", "Accept: application/json"});

    ASSERT_TRUE(outcome->succeeded) << outcome->error;
    std::vector<HttpTestRequest> got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "GET");
    EXPECT_EQ(got[0].target, target);
    EXPECT_EQ(got[0].header("x-game"), "mobrel");
    EXPECT_EQ(got[0].header("Accept"), "application/json");
    EXPECT_EQ(got[0].body, "");
}

// A POST body arrives whole, zero bytes inside included, and binary answers
// come back whole too.
TEST_F(HttpClientTest, PostsABodyWithZeroBytesWhole) {
    HttpTestServer server([](const HttpTestRequest& request) {
        return reply(200, request.body, "application/octet-stream");
    });
    std::string body("a\0b\0\0c", 6);
    body += std::string(5000, '\0') + "end";

    auto outcome = sendAndWait(server.url("/echo"), HttpRequest::Type::POST, body,
                               {"Content-Type: application/octet-stream"});

    ASSERT_TRUE(outcome->succeeded) << outcome->error;
    EXPECT_EQ(outcome->body, body);
    std::vector<HttpTestRequest> got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].body, body);
    EXPECT_EQ(got[0].header("Content-Length"), std::to_string(body.size()));
}

// --- peers that fail -----------------------------------------------------------

// Every transfer ends, with a clear error and no status, whatever the peer
// does; the limits end the peers that would go on for ever.
TEST_F(HttpClientTest, EndsEveryFailedTransferWithAnError) {
    useLimits(1, 64 * 1024);

    {
        SCOPED_TRACE("connection refused");
        auto outcome = sendAndWait("http://127.0.0.1:" + std::to_string(unusedPort()) + "/");
        EXPECT_FALSE(outcome->succeeded);
        EXPECT_EQ(outcome->code, 0);
        EXPECT_NE(outcome->error.find("onnect"), std::string::npos) << outcome->error;
    }
    {
        SCOPED_TRACE("garbage instead of HTTP");
        LoopbackServer garbage(
            [](int peer) { answerRaw(peer, std::string("\x01\x02garbage\0\r\n\r\nmore", 18)); });
        auto outcome = sendAndWait("http://127.0.0.1:" + std::to_string(garbage.port()) + "/");
        EXPECT_FALSE(outcome->succeeded);
        EXPECT_EQ(outcome->code, 0);
        EXPECT_FALSE(outcome->error.empty());
    }
    {
        SCOPED_TRACE("accepts and never answers");
        LoopbackListener silent;
        auto outcome = sendAndWait("http://127.0.0.1:" + std::to_string(silent.port()) + "/");
        EXPECT_FALSE(outcome->succeeded);
        EXPECT_EQ(outcome->code, 0);
        EXPECT_NE(outcome->error.find("timed out"), std::string::npos) << outcome->error;
    }
    {
        SCOPED_TRACE("endless body");
        LoopbackServer endless([](int peer) { answerEndlessBody(peer); });
        auto outcome = sendAndWait("http://127.0.0.1:" + std::to_string(endless.port()) + "/");
        EXPECT_FALSE(outcome->succeeded);
        EXPECT_EQ(outcome->code, 200);
        EXPECT_EQ(outcome->error, "body larger than 65536 bytes");
        EXPECT_LE(outcome->body.size(), 64u * 1024);
    }
    {
        SCOPED_TRACE("declared length over the limit");
        HttpTestServer big(
            [](const HttpTestRequest&) { return reply(200, std::string(70000, 'b')); });
        auto outcome = sendAndWait(big.url("/big"));
        EXPECT_FALSE(outcome->succeeded);
        EXPECT_EQ(outcome->error, "body larger than 65536 bytes");
    }
    {
        SCOPED_TRACE("not http or https");
        auto outcome = sendAndWait("file:///etc/hostname");
        EXPECT_FALSE(outcome->succeeded);
        EXPECT_EQ(outcome->body, "");
        EXPECT_FALSE(outcome->error.empty());
    }
    {
        SCOPED_TRACE("no URL");
        auto outcome = sendAndWait("");
        EXPECT_FALSE(outcome->succeeded);
        EXPECT_FALSE(outcome->error.empty());
    }
}

// --- completions -----------------------------------------------------------

// Many requests at once: each completes exactly once, with its own answer.
TEST_F(HttpClientTest, CompletesAHundredRequestsInFlightOnceEach) {
    HttpTestServer server(
        [](const HttpTestRequest& request) { return reply(200, request.target); });
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (int i = 0; i < 100; ++i)
        outcomes.push_back(send(server.url("/n" + std::to_string(i))));
    EXPECT_EQ(client()->getInFlightCount(), 100u);

    ASSERT_TRUE(runFramesUntil([&] { return client()->getInFlightCount() == 0; }));
    for (int i = 0; i < 5; ++i)
        frame();

    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(outcomes[i]->calls, 1) << i;
        EXPECT_TRUE(outcomes[i]->succeeded) << i << ": " << outcomes[i]->error;
        EXPECT_EQ(outcomes[i]->body, "/n" + std::to_string(i));
    }
    EXPECT_EQ(server.requestCount(), 100u);
}

// The completion runs in a frame, never inside send(): not even when the
// answer is there before the next frame, nor for a request sent by a
// completion (it runs in a later frame than the one that sent it).
TEST_F(HttpClientTest, RunsCompletionsInLaterFramesNeverInsideSend) {
    HttpTestServer server([](const HttpTestRequest&) { return reply(200, "ok"); });
    auto first = send(server.url("/first"));
    EXPECT_EQ(first->calls, 0);
    // The answer is in; still nothing runs until a frame.
    while (server.requestCount() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(first->calls, 0);

    std::shared_ptr<Outcome> second;
    unsigned int sentInFrame = 0;
    HttpRequest* request = HttpRequest::create();
    request->setUrl(server.url("/chained"));
    request->setResponseCallback([&](HttpClient* client, HttpResponse*) {
        sentInFrame = Director::getInstance()->getTotalFrames();
        second = send(server.url("/second"));
        EXPECT_EQ(second->calls, 0);
        EXPECT_EQ(client, HttpClient::getInstance());
    });
    client()->send(request);

    ASSERT_TRUE(runFramesUntil([&] { return second && second->calls > 0; }));
    EXPECT_EQ(first->calls, 1);
    EXPECT_GT(second->frame, sentInFrame);
}

// What a target's completion saw; kept outside the target, which may be gone.
struct TargetLog {
    bool destroyed = false;
    int calls = 0;
    long code = 0;
    bool aliveInCompletion = false;
};

class Target : public eng::Ref {
public:
    explicit Target(TargetLog* log) : m_log(log) {}
    ~Target() override { m_log->destroyed = true; }
    void onResponse(HttpClient*, HttpResponse* response) {
        ++m_log->calls;
        m_log->code = response->getResponseCode();
        m_log->aliveInCompletion = !m_log->destroyed;
    }

private:
    TargetLog* m_log;
};

// Sends a request to url whose completion is a member of a new target that
// only the request holds.
void sendForTarget(HttpClient* client, const std::string& url, TargetLog* log) {
    auto* target = new Target(log);
    HttpRequest* request = HttpRequest::create();
    request->setUrl(url);
    request->setResponseCallback(target, static_cast<eng::SEL_HttpResponse>(&Target::onResponse));
    client->send(request);
    target->release(); // the owner lets it go
}

// The target lives while its request is in flight, even when its owner let
// it go, and is released once its completion ran.
TEST_F(HttpClientTest, KeepsTheTargetUntilItsCompletionRan) {
    HttpTestServer server([](const HttpTestRequest&) { return reply(200, "ok"); });
    TargetLog log;
    sendForTarget(client(), server.url("/target"), &log);

    frame();
    EXPECT_FALSE(log.destroyed);
    ASSERT_TRUE(runFramesUntil([&] { return log.calls > 0; }));

    EXPECT_TRUE(log.aliveInCompletion);
    EXPECT_TRUE(log.destroyed);
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.code, 200);
}

// A client destroyed with requests in flight runs none of their completions
// and releases their targets at once.
TEST_F(HttpClientTest, AbandonsRequestsInFlightWhenDestroyed) {
    LoopbackListener silent;
    const std::string url = "http://127.0.0.1:" + std::to_string(silent.port()) + "/";
    TargetLog logs[3];
    for (TargetLog& log : logs)
        sendForTarget(client(), url, &log);
    auto functionForm = send(url);
    frame();

    HttpClient::destroyInstance();
    for (const TargetLog& log : logs) {
        EXPECT_TRUE(log.destroyed);
        EXPECT_EQ(log.calls, 0);
    }
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(functionForm->calls, 0);
    // Only the test's copy is left: the callback holding the other one went.
    EXPECT_EQ(functionForm.use_count(), 1);
}

// A director that ends drops its scheduled work, and with it the requests in
// flight; the client goes on with the next director.
TEST_F(HttpClientTest, AbandonsRequestsInFlightWhenTheDirectorEnds) {
    LoopbackListener silent;
    HttpTestServer server([](const HttpTestRequest&) { return reply(200, "after"); });
    TargetLog log;
    sendForTarget(client(), "http://127.0.0.1:" + std::to_string(silent.port()) + "/", &log);

    Director::destroyInstance();
    EXPECT_TRUE(log.destroyed);
    EXPECT_EQ(log.calls, 0);
    EXPECT_EQ(client()->getInFlightCount(), 0u);

    auto outcome = sendAndWait(server.url("/next"));
    EXPECT_TRUE(outcome->succeeded) << outcome->error;
    EXPECT_EQ(outcome->body, "after");
}

// A completion may end the client; the completions after it in the same
// frame do not run and nothing is touched after the client went.
TEST_F(HttpClientTest, SurvivesACompletionThatDestroysTheClient) {
    HttpTestServer server([](const HttpTestRequest&) { return reply(200, "ok"); });
    int calls = 0;
    for (int i = 0; i < 10; ++i) {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(server.url("/d" + std::to_string(i)));
        request->setResponseCallback([&calls](HttpClient*, HttpResponse*) {
            ++calls;
            HttpClient::destroyInstance();
        });
        client()->send(request);
    }
    while (server.requestCount() < 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(runFramesUntil([&] { return calls > 0; }));
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(calls, 1);
}

// --- TLS -------------------------------------------------------------------

// https with a CA made here: the peer's chain and its name are checked
// against the CA file of the settings.
class HttpClientTlsTest : public HttpClientTest {
protected:
    void SetUp() override {
        caKey = newKey();
        ca = newCert(caKey.get(), "Test CA", nullptr, nullptr, nullptr);
        writeCert(dir.file("ca.pem"), ca.get());
        HttpClientSettings settings = client()->getSettings();
        settings.caFile = dir.file("ca.pem");
        settings.connectTimeoutSeconds = 5;
        settings.totalTimeoutSeconds = 5;
        client()->setSettings(settings);
    }

    // A TLS server presenting a certificate for `san` signed by `issuer`.
    std::unique_ptr<HttpTestServer> serverWith(X509* issuer, EVP_PKEY* issuerKey, const char* san) {
        Key key = newKey();
        Cert cert = newCert(key.get(), "server", issuer, issuerKey, san);
        return std::make_unique<HttpTestServer>(
            [](const HttpTestRequest&) { return reply(200, "secret page"); },
            HttpTestTls{keyPem(key.get()), certPem(cert.get())});
    }

    TempDir dir;
    Key caKey;
    Cert ca;
};

TEST_F(HttpClientTlsTest, AcceptsAPeerNamedByTheTrustedCa) {
    auto server = serverWith(ca.get(), caKey.get(), "DNS:localhost,IP:127.0.0.1");

    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        auto outcome = sendAndWait(server->url(host, "/tls"));
        EXPECT_TRUE(outcome->succeeded) << outcome->error;
        EXPECT_EQ(outcome->body, "secret page");
    }
}

TEST_F(HttpClientTlsTest, RefusesAWrongNameOrAnUnknownCa) {
    Key otherCaKey = newKey();
    Cert otherCa = newCert(otherCaKey.get(), "Other CA", nullptr, nullptr, nullptr);
    struct Case {
        const char* name;
        std::unique_ptr<HttpTestServer> server;
    };
    Case cases[] = {
        {"other host name", serverWith(ca.get(), caKey.get(), "DNS:other.example")},
        {"unknown CA", serverWith(otherCa.get(), otherCaKey.get(), "DNS:localhost,IP:127.0.0.1")},
    };
    for (Case& refused : cases) {
        SCOPED_TRACE(refused.name);
        auto outcome = sendAndWait(refused.server->url("/tls"));
        EXPECT_FALSE(outcome->succeeded);
        EXPECT_EQ(outcome->code, 0);
        EXPECT_EQ(outcome->body, "");
        EXPECT_FALSE(outcome->error.empty());
        EXPECT_EQ(refused.server->requestCount(), 0u);
    }
}

} // namespace
