#include "Classes/UpdateFileTransfer.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <utility>

#include "Classes/UpdateListEntry.h"
#include "engine/base/Log.h"

namespace {

// Large reads from the socket: loopback and fast links are bound by the
// number of write calls, not by the bytes.
constexpr long kBufferBytes = 512 * 1024;
constexpr size_t kDigestReadBytes = 256 * 1024;

// Shared by every transfer of the process, as the percentage scripts see
// is one figure; written only by the running task.
std::atomic<int> g_lastPercent{0};

bool ParseContentRange(CURL* curl, curl_off_t& first, curl_off_t& last, curl_off_t& total) {
    curl_header* header = nullptr;
    if (curl_easy_header(curl, "Content-Range", 0, CURLH_HEADER, -1, &header) != CURLHE_OK)
        return false;
    long long a = 0, b = 0, c = 0;
    if (std::sscanf(header->value, "bytes %lld-%lld/%lld", &a, &b, &c) != 3) return false;
    first = a;
    last = b;
    total = c;
    return true;
}

std::string Hex(const unsigned char* bytes, unsigned int length) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xf];
    }
    return text;
}

// The SHA-256 of the file as lower-case hex; empty when it cannot be read.
std::string FileSha256(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!file || !context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return "";
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kDigestReadBytes]);
    size_t read = 0;
    while ((read = std::fread(buffer.get(), 1, kDigestReadBytes, file.get())) > 0)
        EVP_DigestUpdate(context.get(), buffer.get(), read);
    if (std::ferror(file.get())) return "";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return "";
    return Hex(digest, length);
}

bool MatchesExpectation(const std::string& path, const UpdateListEntry& expected) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || static_cast<uint64_t>(info.st_size) != expected.size)
        return false;
    return FileSha256(path) == expected.sha256;
}

bool Truncate(FILE* file) { return std::fflush(file) == 0 && ftruncate(fileno(file), 0) == 0; }

long SizeOf(FILE* file) { return std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1; }

// A partial file that received nothing is no start to resume from.
void RemoveIfEmpty(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && info.st_size == 0) std::remove(path.c_str());
}

} // namespace

// What one request has shown so far, shared with libcurl's callbacks.
struct UpdateFileTransfer::Answer {
    const UpdateFileTransfer* transfer;
    FILE* file;
    // Bytes of the partial file the request continues from.
    long offset;
    // Whether the status has been looked at, and whether the body is kept.
    bool decided = false;
    bool accepted = false;
    bool writeFailed = false;
    bool rangeRefused = false;
};

UpdateFileTransfer::UpdateFileTransfer(CURL* curl, UpdateNotifier notifier, long lowSpeedSeconds)
    : m_curl(curl), m_notifier(std::move(notifier)), m_lowSpeedSeconds(lowSpeedSeconds) {}

std::string UpdateFileTransfer::PartialPath(const std::string& target) { return target + ".part"; }

bool UpdateFileTransfer::Download(const std::string& target, const std::string& url,
                                  const UpdateListEntry* expected) {
    std::string partial = PartialPath(target);
    FILE* file = std::fopen(partial.c_str(), "ab");
    if (!file) {
        m_notifier.PostError(kCreateFileFailed);
        eng::log("[qvr]Can not create file %s", target.c_str());
        return false;
    }
    long offset = SizeOf(file);
    Outcome outcome = offset < 0 ? Outcome::Failed : Fetch(file, url, offset);
    if (outcome == Outcome::RangeRefused)
        outcome = Truncate(file) ? Fetch(file, url, 0) : Outcome::Failed;
    bool closed = std::fclose(file) == 0;
    if (outcome != Outcome::Complete || !closed) {
        RemoveIfEmpty(partial);
        m_notifier.PostError(kDownloadFailed);
        eng::log("[qvr]error when download package %s", url.c_str());
        return false;
    }
    return Finish(partial, target, url, expected);
}

UpdateFileTransfer::Outcome UpdateFileTransfer::Fetch(FILE* file, const std::string& url,
                                                      long offset) {
    Answer answer{this, file, offset};
    Configure(answer, url);
    if (offset > 0) curl_easy_setopt(m_curl, CURLOPT_RANGE, (std::to_string(offset) + "-").c_str());
    CURLcode result = curl_easy_perform(m_curl);
    // An answer without a body never reached the write callback.
    if (!answer.decided) Decide(answer);
    if (answer.rangeRefused && offset > 0) return Outcome::RangeRefused;
    bool complete = result == CURLE_OK && answer.accepted && !answer.writeFailed;
    return complete ? Outcome::Complete : Outcome::Failed;
}

void UpdateFileTransfer::Configure(Answer& answer, const std::string& url) {
    // Reset keeps the connection cache: the files of a list reuse one
    // connection.
    curl_easy_reset(m_curl);
    curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &UpdateFileTransfer::OnBody);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &UpdateFileTransfer::OnProgress);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, &answer);
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, m_lowSpeedSeconds);
    curl_easy_setopt(m_curl, CURLOPT_BUFFERSIZE, kBufferBytes);
}

// Looks at the status once, before the first byte of the body: 200 keeps
// the body from byte 0 (dropping what the partial file held), 206 only when
// it continues the partial file up to the file's end, anything else is
// read and dropped.
void UpdateFileTransfer::Decide(Answer& answer) {
    answer.decided = true;
    CURL* curl = answer.transfer->m_curl;
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status == 200) {
        answer.accepted = answer.offset == 0 || Truncate(answer.file);
        answer.writeFailed = !answer.accepted;
        answer.offset = 0;
    } else if (status == 206) {
        curl_off_t first = 0, last = 0, total = 0;
        answer.accepted = ParseContentRange(curl, first, last, total) && first == answer.offset &&
                          last + 1 == total;
    } else if (status == 416) {
        answer.rangeRefused = true;
    }
}

size_t UpdateFileTransfer::OnBody(char* data, size_t size, size_t count, void* state) {
    Answer& answer = *static_cast<Answer*>(state);
    size_t bytes = size * count;
    if (!answer.decided) Decide(answer);
    if (!answer.accepted) return bytes;
    if (std::fwrite(data, 1, bytes, answer.file) != bytes) {
        answer.writeFailed = true;
        return 0;
    }
    return bytes;
}

int UpdateFileTransfer::OnProgress(void* state, curl_off_t total, curl_off_t now, curl_off_t,
                                   curl_off_t) {
    const Answer& answer = *static_cast<const Answer*>(state);
    if (answer.accepted && total > 0) answer.transfer->ReportProgress(answer, total, now);
    return 0;
}

// The percentage of the whole file, the resumed part counted as received.
void UpdateFileTransfer::ReportProgress(const Answer& answer, curl_off_t total,
                                        curl_off_t now) const {
    curl_off_t received = answer.offset + now;
    int percent = static_cast<int>(received * 100 / (answer.offset + total));
    if (percent == g_lastPercent.load(std::memory_order_relaxed)) return;
    g_lastPercent.store(percent, std::memory_order_relaxed);
    m_notifier.PostProgress(percent);
    eng::log("[qvr]downloading... %d%%", percent);
}

bool UpdateFileTransfer::Finish(const std::string& partial, const std::string& target,
                                const std::string& url, const UpdateListEntry* expected) {
    if (expected && !MatchesExpectation(partial, *expected)) {
        // A wrong file must not be resumed from.
        std::remove(partial.c_str());
        m_notifier.PostError(kDownloadFailed);
        eng::log("[qvr]error when download package %s: not the expected size and SHA-256",
                 url.c_str());
        return false;
    }
    if (std::rename(partial.c_str(), target.c_str()) != 0) {
        m_notifier.PostError(kCreateFileFailed);
        eng::log("[qvr]Can not create file %s", target.c_str());
        return false;
    }
    eng::log("[qvr]Download successful %s ", url.c_str());
    return true;
}
