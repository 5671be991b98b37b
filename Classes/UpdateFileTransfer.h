#pragma once

// One file of an update, fetched with a libcurl easy handle on the calling
// thread. The bytes go to a partial file beside the target (target +
// ".part"); only a complete answer (200, or 206 continuing the partial
// file up to the end) that matches the expected size and SHA-256, when
// given, replaces the target, by an atomic rename. A failed transfer leaves
// the target as it was and keeps the partial file (unless it received
// nothing), which the next try
// continues with a range request; a server that answers 200 to it restarts
// the file from zero, one that answers 416 has it discarded and fetched
// again. Error bodies (404 and the like) are never written.
//
// Progress, in whole percent of the file, is posted when it changes from
// the process-wide last value; errors are posted as the design's codes:
// kCreateFileFailed when the partial file cannot be opened or the target
// not replaced, kDownloadFailed for everything else.

#include <curl/curl.h>

#include <string>

#include "Classes/UpdateNotifier.h"

struct UpdateListEntry;

class UpdateFileTransfer {
public:
    // A transfer slower than 1 byte per second for this long is ended.
    static constexpr long kLowSpeedSeconds = 30;

    UpdateFileTransfer(CURL* curl, UpdateNotifier notifier, long lowSpeedSeconds);

    // True once target holds the whole file. expected: its size and digest,
    // or null for a plain file.
    bool Download(const std::string& target, const std::string& url,
                  const UpdateListEntry* expected);

    // The partial file kept for target.
    static std::string PartialPath(const std::string& target);

private:
    struct Answer;

    enum class Outcome { Complete, Failed, RangeRefused };

    Outcome Fetch(FILE* file, const std::string& url, long offset);
    void Configure(Answer& answer, const std::string& url);
    static size_t OnBody(char* data, size_t size, size_t count, void* answer);
    static int OnProgress(void* answer, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);
    static void Decide(Answer& answer);
    void ReportProgress(const Answer& answer, curl_off_t total, curl_off_t now) const;
    bool Finish(const std::string& partial, const std::string& target, const std::string& url,
                const UpdateListEntry* expected);

    CURL* m_curl;
    UpdateNotifier m_notifier;
    long m_lowSpeedSeconds;
};
