// 1,000 GETs to a local HTTP server with 32 in flight: through the engine's
// HTTP client, whose completions are delivered on the main thread by
// stepping the director's frames as fast as they go (each completion sends
// the next request),
// against raw libcurl multi doing the same 1,000 GETs with 32 in flight in
// one loop. Both use the same server (the tests' HttpTestServer) and reuse
// connections through their multi handle's connection cache; the time
// compared is wall time.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <string>
#include <thread>

#include "bench/BenchRatio.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/Director.h"
#include "tests/support/HttpTestServer.h"

namespace {

const int kRequests = 1000;
const int kInFlight = 32;

mobrel_test::HttpTestServer& server() {
    static mobrel_test::HttpTestServer server([](const mobrel_test::HttpTestRequest&) {
        mobrel_test::HttpTestReply reply;
        reply.body = R"({"errorcode":1,"guid":"0123456789abcdef","uid":"42"})";
        reply.contentType = "application/json";
        return reply;
    });
    return server;
}

// Sends GETs until `total` were sent, each completion sending the next.
class GetChain {
public:
    GetChain(std::string url, int total) : m_url(std::move(url)), m_total(total) {}

    void sendNext() {
        if (m_sent == m_total) return;
        ++m_sent;
        eng::HttpRequest* request = eng::HttpRequest::create();
        request->setUrl(m_url);
        request->setResponseCallback([this](eng::HttpClient*, eng::HttpResponse* response) {
            ++m_done;
            if (!response->isSucceed()) ++m_failed;
            sendNext();
        });
        eng::HttpClient::getInstance()->send(request);
    }
    bool finished() const { return m_done == m_total; }
    int failed() const { return m_failed; }

private:
    std::string m_url;
    int m_total;
    int m_sent = 0;
    int m_done = 0;
    int m_failed = 0;
};

void BM_EngineHttpClient(benchmark::State& state) {
    const std::string url = server().url("/bench");
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) {
        GetChain chain(url, kRequests);
        for (int i = 0; i < kInFlight; ++i)
            chain.sendNext();
        while (!chain.finished()) {
            director->mainLoop(0.0f);
            // A frame loop gives up the processor between frames as a game's
            // does at the display's pace; spinning instead would keep the worker,
            // woken onto the same processor, waiting for the spinner's time slice.
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        if (chain.failed()) state.SkipWithError("a request failed");
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
    eng::HttpClient::destroyInstance();
    eng::Director::destroyInstance();
}
BENCHMARK(BM_EngineHttpClient)->Unit(benchmark::kMillisecond)->UseRealTime();

size_t collect(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// One GET with the options every request of the client has too (the same
// limits, no signals, http and https only), its own handle and the body
// collected in a string: what is left to compare is the client's own work.
struct RawGet {
    CURL* easy = curl_easy_init();
    std::string body;

    explicit RawGet(const std::string& url) {
        const eng::HttpClientSettings limits;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, limits.totalTimeoutSeconds);
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(limits.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    }
    ~RawGet() { curl_easy_cleanup(easy); }
};

void BM_RawCurlMulti(benchmark::State& state) {
    const std::string url = server().url("/bench");
    CURLM* multi = curl_multi_init();
    for (auto _ : state) {
        int sent = 0;
        int done = 0;
        auto start = [&] {
            ++sent;
            curl_multi_add_handle(multi, (new RawGet(url))->easy);
        };
        for (int i = 0; i < kInFlight; ++i)
            start();
        while (done < kRequests) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                if (message->data.result != CURLE_OK) state.SkipWithError("a request failed");
                RawGet* get = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &get);
                curl_multi_remove_handle(multi, get->easy);
                delete get;
                ++done;
                if (sent < kRequests) start();
            }
            if (done < kRequests) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
    curl_multi_cleanup(multi);
}
BENCHMARK(BM_RawCurlMulti)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    int result =
        mobrel_bench::RunWithRatios(argc, argv, {{"BM_EngineHttpClient", "BM_RawCurlMulti", 1.2}});
    curl_global_cleanup();
    return result;
}
