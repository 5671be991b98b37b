/*
 * Runs a list or a single file through UpdateFileTransfer and reports back by queued
 * notifications. Each list entry is parsed, checked and fetched by FetchEntry, which posts its own
 * error or success; the run then posts one closing notification that calls TaskEnded before any
 * delegate or script function. Either run gives up the handle, so a task object serves for one run
 * only.
 */
#include "Classes/UpdateTask.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <utility>

#include "Classes/CUpdate.h"
#include "Classes/CallLuaFun.h"
#include "Classes/UpdateFileTransfer.h"
#include "Classes/UpdateFiles.h"
#include "Classes/UpdateListEntry.h"
#include "engine/base/Log.h"

namespace {

std::atomic<int> g_runningThreads{0};

void NotifyError(CUpdate& update, ErrorCode code) {
    if (UpdateEngineDelegate* delegate = update.GetDelegate()) delegate->onError(code);
}

} // namespace

UpdateTask::UpdateTask(Handle handle, UpdateNotifier notifier, long lowSpeedSeconds)
    : m_handle(std::move(handle)), m_notifier(std::move(notifier)),
      m_lowSpeedSeconds(lowSpeedSeconds) {}

void UpdateTask::RunList(const std::vector<std::string>& entries, const std::string& urlRoot,
                         const std::string& localRoot, const std::string& shownRoot,
                         const std::string& doneFunction) {
    bool failed = false;
    for (const std::string& entry : entries) {
        if (!FetchEntry(entry, urlRoot, localRoot)) {
            failed = true;
            break;
        }
        std::this_thread::yield();
    }
    // Let go before the closing notification is posted, so this task no longer holds the handle
    // when the CUpdate hears of the end; TaskEnded gets null because nothing is handed back.
    m_handle.reset();
    m_notifier.Post([failed, shownRoot, doneFunction](CUpdate& update) {
        update.TaskEnded(nullptr);
        if (failed)
            NotifyError(update, kTaskFailed);
        else if (!doneFunction.empty())
            CallLuaFun(doneFunction, LUA_RET_NONE, shownRoot.c_str(), "1");
    });
}

bool UpdateTask::FetchEntry(const std::string& entry, const std::string& urlRoot,
                            const std::string& localRoot) {
    UpdateListEntry file;
    bool readable = UpdateListEntry::Parse(entry, file);
    std::string local = localRoot + file.name;
    // The name is checked as text first, then the joined path against the links on disk. An
    // unreadable entry is refused whatever its name.
    if (!readable || !UpdateFiles::IsSafeName(file.name) ||
        !UpdateFiles::IsWithin(localRoot, local)) {
        eng::log("[qvr]refused the list entry %s: not a name inside %s", entry.c_str(),
                 localRoot.c_str());
        m_notifier.PostError(kCreateFileFailed);
        return false;
    }
    // Both roots are joined without a separator and must end in '/': "img/a.png" is fetched from
    // urlRoot + "Resources/img/a.png".
    std::string url = urlRoot + "Resources/" + file.name;
    // The result is not needed here: without the directory the partial file cannot be opened, and
    // Download reports that.
    UpdateFiles::CreateDirByPath(local);
    eng::log("[qvr]url-lp:%s - %s", url.c_str(), local.c_str());
    UpdateFileTransfer transfer(m_handle.get(), m_notifier, m_lowSpeedSeconds);
    if (!transfer.Download(local, url, file.verified ? &file : nullptr)) return false;
    m_notifier.PostSuccess(file.name, UpdateFiles::FileSize(local));
    return true;
}

void UpdateTask::RunFile(const std::string& target, const std::string& shownPath,
                         const std::string& url, const std::string& function) {
    UpdateFileTransfer transfer(m_handle.get(), m_notifier, m_lowSpeedSeconds);
    bool fetched = transfer.Download(target, url, nullptr);
    // Measured on the task's own thread, which keeps the file access out of the main-thread
    // notification.
    int size = fetched ? UpdateFiles::FileSize(target) : -1;
    m_notifier.Post(
        [handle = std::move(m_handle), fetched, size, shownPath, function](CUpdate& update) {
            update.TaskEnded(handle);
            if (!fetched) {
                NotifyError(update, kTaskFailed);
                return;
            }
            if (UpdateEngineDelegate* delegate = update.GetDelegate())
                delegate->onSuccess(shownPath, size);
            if (!function.empty()) CallLuaFun(function, LUA_RET_NONE, shownPath.c_str(), "1");
        });
}

void UpdateTask::Detach(std::function<void()> work) {
    // Counted before the thread starts, so a task just detached is not missed by RunningThreads
    // while it waits to be scheduled.
    ++g_runningThreads;
    try {
        // Nobody joins the thread, so work has to own whatever it uses.
        std::thread([work = std::move(work)] {
            work();
            --g_runningThreads;
        }).detach();
    } catch (const std::system_error&) {
        // As every thread primitive of the system: a failure is fatal.
        std::fputs("CUpdate: cannot start a download thread\n", stderr);
        std::abort();
    }
}

int UpdateTask::RunningThreads() { return g_runningThreads.load(); }
