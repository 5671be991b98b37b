#pragma once

// The update downloader behind the scripts' resource update: the
// application's version, the writable root folder, background tasks that
// fetch a list of files or one file (libcurl, on a detached thread each),
// directory helpers and the small version and list files the scripts keep.
// Every notification of a task reaches the delegate (and the scripts) on
// the main thread in a later frame; one for a CUpdate destroyed meanwhile
// is dropped. At most one task runs per CUpdate: a second is refused.
//
// Paths: downloads, copies and removals stay inside the writable directory
// (a relative path is taken from there); a list's names must be relative,
// without "..", and stay inside the list's local root. A download goes to
// target + ".part" first and replaces the target only once complete.
//
// All methods belong to the main thread. Tasks post to the scheduler of the
// director that ran when they started: it must outlive them (on a device it
// lives as long as the process).

#include <memory>
#include <string>
#include <vector>

#include "Classes/UpdateEngineDelegate.h"
#include "Classes/UpdateNotifier.h"
#include "Classes/UpdateTask.h"

class CUpdate {
public:
    // The longest version text UpdateLocalVersion writes.
    static constexpr size_t kMaxVersionLength = 127;

    CUpdate();
    ~CUpdate();
    CUpdate(const CUpdate&) = delete;
    CUpdate& operator=(const CUpdate&) = delete;

    // The process's instance, created with its delegate on first use.
    static CUpdate* GetInstance();
    // The receiver of notifications; null silences them. One given here
    // stays its caller's: only the delegate made with the CUpdate is deleted
    // with it.
    void setDelegate(UpdateEngineDelegate* delegate);
    UpdateEngineDelegate* GetDelegate() const { return m_delegate; }

    // Creates the transfer handle (a new one replaces an old one); a task
    // needs it, and a list task releases it when it ends.
    void Init();
    void ClearCurl();

    // The application's version from the Java side, "_" turned into ".".
    static std::string GetCurVersionString();
    // Where the Java side loads name from (a downloaded copy or the
    // packaged path); logged.
    static std::string GetLoadFilePath(const char* name);
    // The writable directory, ending with '/'.
    std::string GetLocalRootFolder();
    // Always 1.
    int GetNetType();
    // The application package's version: the same text as GetCurVersionString.
    std::string GetPackageVersion();

    // See UpdateFiles.
    bool CreateDirectory(const char* path);
    bool CreateDirByPath(const std::string& path);
    int GetFileSize(const std::string& path);
    bool CopyFiles(const std::string& source, const std::string& target);
    bool DeleteFolder(const std::string& path);
    bool CopyFolder(const std::string& source, const std::string& target);

    // Writes version as the whole content of path; an empty version, or one
    // over kMaxVersionLength characters (refused with a log line), leaves
    // the file untouched.
    void UpdateLocalVersion(const std::string& path, const std::string& version);
    // Writes the lines one after another as the whole content of path
    // (nothing when path is empty).
    void UpdateHadDownloadFiles(const std::string& path, const std::vector<std::string>& lines);

    // One transfer of url to localPath on the calling thread; errors are
    // notified as a task's are. Needs the handle.
    bool download(const std::string& localPath, const std::string& url);

    // Starts the file-list task: each entry fetched from urlRoot +
    // "Resources/" + name to localRoot + name, in order, up to the first
    // failure (errors 0 or 1, then 3). Entries may carry their expected
    // SHA-256 and size (UpdateListEntry). With doneFunction, that global
    // Lua function is called with (localRoot, "1") once the whole list is
    // fetched.
    void DownloadFilelist(const std::vector<std::string>& names, const std::string& urlRoot,
                          const std::string& localRoot);
    void DownloadFilelist(const std::vector<std::string>& names, const std::string& urlRoot,
                          const std::string& localRoot, const std::string& doneFunction);
    // The file-list task's body on the calling thread, with the list last
    // given to DownloadFilelist.
    void DownLoadFilelist_thred();
    // Starts the single-file task; on success the global Lua function named
    // function (unless empty) is called with (localPath, "1").
    void DownLoadFile_thread(const std::string& localPath, const std::string& url,
                             const std::string& function);
    // The single-file task's body on the calling thread.
    void DownLoadFile_thread_pro(const std::string& localPath, const std::string& url,
                                 const std::string& function);

    // How long a transfer may stay below 1 byte per second (default 30 s).
    void SetLowSpeedTime(long seconds) { m_lowSpeedSeconds = seconds; }
    // True from a task's start until its last notification has run.
    bool IsTaskRunning() const { return m_taskRunning; }
    // Task threads still running in the process (for waiting on them).
    static int RunningTaskThreads() { return UpdateTask::RunningThreads(); }

    // The end of a task, from its last notification: the handle it hands
    // back (null when it released it).
    void TaskEnded(UpdateTask::Handle handle);

private:
    // Checks that a task may start now, or notifies why not.
    bool MayStartTask(const char* operation);
    // The list task's confined local root, or false after notifying.
    bool ConfinedRoot(const std::string& path, const char* operation, std::string& resolved);
    std::shared_ptr<UpdateTask> TakeOverHandle();
    void StartList(const std::string& doneFunction, bool detached);
    void StartFile(const std::string& localPath, const std::string& url,
                   const std::string& function, bool detached);
    UpdateNotifier Notifier() const { return UpdateNotifier(m_liveness); }

    UpdateEngineDelegate* m_delegate;
    UpdateTask::Handle m_curl;
    std::vector<std::string> m_fileList;
    std::string m_urlRoot;
    std::string m_localRoot;

    std::unique_ptr<UpdateEngineDelegate> m_ownDelegate;
    long m_lowSpeedSeconds;
    bool m_taskRunning = false;
    // Held only by this object: notifications check it before they run.
    UpdateNotifier::Token m_liveness;
};
