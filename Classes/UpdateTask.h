#pragma once

// The body of one background task of CUpdate: a file list or a single file,
// fetched with the transfer handle the task took over. It never touches the
// CUpdate itself: every result goes back through the notifier, and the last
// notification of a task (posted once the task is over) tells the CUpdate
// that it may start another one. Runs on a task thread, or on the main
// thread when a script calls the body directly.

#include <curl/curl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/UpdateNotifier.h"

class UpdateTask {
public:
    using Handle = std::shared_ptr<CURL>;

    UpdateTask(Handle handle, UpdateNotifier notifier, long lowSpeedSeconds);

    // Fetches each entry (see UpdateListEntry) in order from urlRoot +
    // "Resources/" + name to localRoot + name, stopping at the first failed
    // or refused one. localRoot: absolute, confined by the caller. The handle
    // is released at the end; doneFunction, when not empty, is called with
    // (shownRoot, "1") after a list that was fetched completely.
    void RunList(const std::vector<std::string>& entries, const std::string& urlRoot,
                 const std::string& localRoot, const std::string& shownRoot,
                 const std::string& doneFunction);
    // Fetches url to target (absolute, confined by the caller) and hands the
    // handle back; on success the delegate hears of shownPath and function,
    // when not empty, is called with (shownPath, "1").
    void RunFile(const std::string& target, const std::string& shownPath, const std::string& url,
                 const std::string& function);

    // Runs work on a new detached thread, counted while it runs.
    static void Detach(std::function<void()> work);
    // The task threads still running in the process.
    static int RunningThreads();

private:
    bool FetchEntry(const std::string& entry, const std::string& urlRoot,
                    const std::string& localRoot);

    Handle m_handle;
    UpdateNotifier m_notifier;
    long m_lowSpeedSeconds;
};
