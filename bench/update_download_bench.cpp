// The update downloader against the curl command-line tool, both fetching
// from the same mobrel-devserver --updates over loopback: one 256 MiB file
// through CUpdate::download (into a .part file, renamed when complete)
// against `curl -o`, and a list of 2,000 small files through the file-list
// task against one curl process that fetches the same 2,000 URLs
// over its one reused connection. Wall time; the engine log is off.

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/CUpdate.h"
#include "bench/BenchRatio.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/TempDir.h"

namespace {

constexpr size_t kBigFileBytes = 256u << 20;
constexpr int kSmallFiles = 2000;
constexpr size_t kSmallFileBytes = 2048;

// Writes exactly the given number of bytes by repeating a 1 MiB chunk and shortening the last
// write. The big file takes 256 full writes; a small one takes a single write of 2,048 bytes,
// after which the counter is already past the end.
void writePattern(const std::string& path, size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    std::string chunk(1 << 20, '\0');
    // The product alone would repeat every 256 bytes; the added quotient shifts the pattern by one
    // every 251 bytes.
    for (size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<char>(i * 131 + i / 251);
    for (size_t written = 0; written < bytes; written += chunk.size())
        out.write(chunk.data(),
                  static_cast<std::streamsize>(std::min(chunk.size(), bytes - written)));
}

std::string smallName(int i) { return "small/f" + std::to_string(i) + ".bin"; }

// A file that can't be examined counts as 0 bytes, so callers treat a missing file like an empty
// one.
size_t sizeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
}

// The published files and the server, made once.
struct Fixture {
    // Both directories are declared before the server, so they are destroyed after it and outlive
    // the process object that uses them.
    mobrel_test::TempDir published;
    mobrel_test::TempDir scratch;
    std::unique_ptr<mobrel_test::ProgramProcess> server;
    std::string urlRoot;

    Fixture() {
        writePattern(published.file("big.bin"), kBigFileBytes);
        // The directory has to exist first, since opening an output stream does not create one.
        mkdir(published.file("small").c_str(), 0755);
        for (int i = 0; i < kSmallFiles; ++i)
            writePattern(published.file(smallName(i)), kSmallFileBytes);
        std::string portFile = scratch.file("port");
        server = std::make_unique<mobrel_test::ProgramProcess>(
            MOBREL_DEVSERVER,
            std::vector<std::string>{"--updates", published.path(), "--http-port-file", portFile});
        // Waits for the server to write its port, for at most 2,000 tries of 5 ms, about 10
        // seconds.
        for (int tries = 0; tries < 2000 && sizeOf(portFile) == 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        urlRoot = "http://127.0.0.1:" + mobrel_test::readFile(portFile);
        // The port text must contain a newline: everything from it on is cut and a slash put in
        // its place, so "8080\n" leaves a root ending in ":8080/".
        urlRoot.erase(urlRoot.find('\n')) += "/";
        eng::FileUtils::getInstance()->setWritablePath(scratch.path());
    }
};

Fixture& fixture() {
    // Built on the first call and shared from then on. Each benchmark asks for it before its loop,
    // so the setup is not timed.
    static Fixture fixture;
    return fixture;
}

// A CUpdate whose notifications reach no delegate (no scripts here).
std::unique_ptr<CUpdate> quietUpdate() {
    auto update = std::make_unique<CUpdate>();
    update->setDelegate(nullptr);
    return update;
}

// No director frames run in this program, so the scheduler is ticked by hand; a step of 0 advances
// no timer.
void drainNotifications() { eng::Director::getInstance()->getScheduler()->update(0); }

// True only for exit status 0. Without its fail option curl also exits with 0 on an HTTP error
// page, which is why callers check the size of the output as well.
bool runCurl(const std::vector<std::string>& args) {
    mobrel_test::ProgramProcess curl(MOBREL_CURL, args);
    return curl.waitExit() == 0;
}

void BM_CUpdateDownload256MiB(benchmark::State& state) {
    Fixture& f = fixture();
    std::unique_ptr<CUpdate> update = quietUpdate();
    update->Init();
    std::string target = f.scratch.file("big-ours.bin");
    for (auto _ : state) {
        // Removes what the previous iteration fetched, so that each download starts without a
        // finished target.
        std::remove(target.c_str());
        if (!update->download(target, f.urlRoot + "Resources/big.bin") ||
            sizeOf(target) != kBigFileBytes)
            state.SkipWithError("CUpdate::download failed");
        drainNotifications();
    }
    // With real time in use, this total is reported as bytes per second of wall time.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigFileBytes));
}
BENCHMARK(BM_CUpdateDownload256MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_CurlToolDownload256MiB(benchmark::State& state) {
    Fixture& f = fixture();
    std::string target = f.scratch.file("big-curl.bin");
    for (auto _ : state) {
        if (!runCurl({"-s", "-o", target, f.urlRoot + "Resources/big.bin"}) ||
            sizeOf(target) != kBigFileBytes)
            state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigFileBytes));
}
// The transfer happens in a child process, whose work the CPU time of this thread would not show;
// hence real time. The minimum of 2 seconds allows for several iterations of a long download.
BENCHMARK(BM_CurlToolDownload256MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_CUpdateList2000(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<std::string> names;
    for (int i = 0; i < kSmallFiles; ++i)
        names.push_back(smallName(i));
    std::unique_ptr<CUpdate> update = quietUpdate();
    for (auto _ : state) {
        update->Init();
        // The root is passed without "Resources/", whereas the curl benchmarks put that part into
        // their URLs themselves.
        update->DownloadFilelist(names, f.urlRoot, f.scratch.path() + "ours/");
        // The task goes on while this thread polls it, delivering notifications between sleeps.
        // The end can be noticed a sleep of 200 microseconds or so late, which is little against
        // 2,000 files.
        while (update->IsTaskRunning()) {
            drainNotifications();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (sizeOf(f.scratch.path() + "ours/" + names.back()) != kSmallFileBytes)
            state.SkipWithError("the list task failed");
    }
}
BENCHMARK(BM_CUpdateList2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlToolList2000(benchmark::State& state) {
    Fixture& f = fixture();
    // One process, one connection: the URLs and outputs in a config file.
    std::string config = f.scratch.file("list.curlrc");
    {
        // The inner block closes the stream, so the whole config is on disk before curl reads it.
        std::ofstream out(config);
        // Each url line is followed by its own output line, which is how curl pairs them:
        // small/f0.bin is saved as curl/small/f0.bin under the scratch directory.
        for (int i = 0; i < kSmallFiles; ++i)
            out << "url = \"" << f.urlRoot << "Resources/" << smallName(i) << "\"\noutput = \""
                << f.scratch.path() << "curl/" << smallName(i) << "\"\n";
    }
    for (auto _ : state) {
        if (!runCurl({"-s", "--create-dirs", "-K", config}) ||
            sizeOf(f.scratch.path() + "curl/" + smallName(kSmallFiles - 1)) != kSmallFileBytes)
            state.SkipWithError("curl failed");
    }
}
BENCHMARK(BM_CurlToolList2000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // For equal bytes, a time ratio of 1.0 / 0.95, about 1.053, means 95 percent of curl's
    // throughput. The list has the wider figure of 1.25.
    return mobrel_bench::RunWithRatios(
        argc, argv,
        {{"BM_CUpdateDownload256MiB", "BM_CurlToolDownload256MiB", 1.0 / 0.95},
         {"BM_CUpdateList2000", "BM_CurlToolList2000", 1.25}});
}
