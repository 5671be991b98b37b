#pragma once

// The receiver of the update downloader's notifications, on the main thread.
// Only errors reach scripts: each one calls the global Lua function
// "update_re_check" (the code itself is logged, not passed on).

#include <string>

// Why a transfer or a task failed.
enum ErrorCode {
    // A transfer ended without a complete 200 or 206 answer.
    kDownloadFailed = 0,
    // The local file could not be created, or its path was refused.
    kCreateFileFailed = 1,
    // A file of a task failed (after one of the two above), or a task was refused.
    kTaskFailed = 3,
};

class UpdateEngineDelegate {
public:
    // Logs "on Error, <code>" and calls "update_re_check".
    void onError(ErrorCode code);
    // The rest are notified for completeness and have no effect.
    void onProgress(int percent, int kind);
    void onSuccess(std::string name, int size);
    void onDownload(std::string name);
    void onUncompress(std::string name);
};
