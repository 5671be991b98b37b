/*
 * Downloads update files through one curl handle and gives scripts the version and file helpers
 * around it. Init makes the handle. download borrows it for a single transfer, while the list and
 * file tasks take it away: MayStartTask checks the state, ConfinedRoot resolves the target,
 * TakeOverHandle moves the handle into an UpdateTask, and TaskEnded brings it back. Failures found
 * before a transfer starts are posted through Notifier.
 */
#include "Classes/CUpdate.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>

#include "Classes/JavaCalls.h"
#include "Classes/UpdateFileTransfer.h"
#include "Classes/UpdateFiles.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

// curl's global setup has to precede the first easy handle, and call_once runs it a single time
// however many handles are made. The handle carries curl_easy_cleanup as its deleter; the result
// is null when curl cannot make one.
UpdateTask::Handle NewHandle() {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    return curl ? UpdateTask::Handle(curl, &curl_easy_cleanup) : nullptr;
}

// Silently nothing when path cannot be opened, as the scripts expect.
void WriteWholeFile(const std::string& path, const std::string& text) {
    // "w+" truncates on opening, so the old content is gone even when the new text is empty.
    FILE* file = std::fopen(path.c_str(), "w+");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
    std::fclose(file);
}

} // namespace

CUpdate::CUpdate()
    : m_ownDelegate(std::make_unique<UpdateEngineDelegate>()),
      m_lowSpeedSeconds(UpdateFileTransfer::kLowSpeedSeconds),
      m_liveness(std::make_shared<CUpdate*>(this)) {
    m_delegate = m_ownDelegate.get();
}

// Tasks still running keep their handle and the notifier; their
// notifications find the token gone and are dropped.
CUpdate::~CUpdate() = default;

CUpdate* CUpdate::GetInstance() {
    static CUpdate* instance = new CUpdate();
    return instance;
}

// Stores the pointer only, so the delegate has to outlive its use here.
void CUpdate::setDelegate(UpdateEngineDelegate* delegate) { m_delegate = delegate; }

// Replaces the handle held so far. Called while a task runs, it makes a second handle; TaskEnded
// then keeps this one.
void CUpdate::Init() { m_curl = NewHandle(); }

void CUpdate::ClearCurl() { m_curl.reset(); }

std::string CUpdate::GetCurVersionString() {
    std::string version = JH_GetCurVersionString();
    // For example "1_2_3" becomes "1.2.3".
    std::replace(version.begin(), version.end(), '_', '.');
    return version;
}

std::string CUpdate::GetLoadFilePath(const char* name) {
    std::string path = JH_GetLoadFilePath(name);
    eng::log("[qvr]%s", path.c_str());
    return path;
}

std::string CUpdate::GetLocalRootFolder() {
    return eng::FileUtils::getInstance()->getWritablePath();
}

int CUpdate::GetNetType() { return 1; }

std::string CUpdate::GetPackageVersion() { return GetCurVersionString(); }

bool CUpdate::CreateDirectory(const char* path) { return UpdateFiles::CreateDirectory(path); }

bool CUpdate::CreateDirByPath(const std::string& path) {
    return UpdateFiles::CreateDirByPath(path);
}

int CUpdate::GetFileSize(const std::string& path) { return UpdateFiles::FileSize(path); }

bool CUpdate::CopyFiles(const std::string& source, const std::string& target) {
    return UpdateFiles::CopyFile(source, target);
}

bool CUpdate::DeleteFolder(const std::string& path) { return UpdateFiles::DeleteFolder(path); }

bool CUpdate::CopyFolder(const std::string& source, const std::string& target) {
    return UpdateFiles::CopyFolder(source, target);
}

void CUpdate::UpdateLocalVersion(const std::string& path, const std::string& version) {
    if (version.empty()) return;
    // A text of exactly kMaxVersionLength is still written; a longer one leaves the file
    // untouched.
    if (version.size() > kMaxVersionLength) {
        eng::log("[qvr]UpdateLocalVersion refused: a version text of %zu characters (at most %zu)",
                 version.size(), kMaxVersionLength);
        return;
    }
    WriteWholeFile(path, version);
}

void CUpdate::UpdateHadDownloadFiles(const std::string& path,
                                     const std::vector<std::string>& lines) {
    // The lines are joined without separators, so each must bring its own line end: "a" and "b"
    // give "ab". An empty list empties the file.
    if (path.empty()) return;
    std::string text;
    for (const std::string& line : lines)
        text += line;
    WriteWholeFile(path, text);
}

bool CUpdate::download(const std::string& localPath, const std::string& url) {
    if (!m_curl) {
        eng::log("[qvr]download refused: no transfer handle (Init first, or a task has it)");
        Notifier().PostError(kDownloadFailed);
        return false;
    }
    std::string target;
    if (!UpdateFiles::ResolveInWritable(localPath, "download", target)) {
        Notifier().PostError(kCreateFileFailed);
        return false;
    }
    // The transfer gets the raw handle while m_curl keeps ownership, so the handle is still here
    // afterwards.
    UpdateFileTransfer transfer(m_curl.get(), Notifier(), m_lowSpeedSeconds);
    return transfer.Download(target, url, nullptr);
}

void CUpdate::DownloadFilelist(const std::vector<std::string>& names, const std::string& urlRoot,
                               const std::string& localRoot) {
    DownloadFilelist(names, urlRoot, localRoot, "");
}

void CUpdate::DownloadFilelist(const std::vector<std::string>& names, const std::string& urlRoot,
                               const std::string& localRoot, const std::string& doneFunction) {
    if (!MayStartTask("DownloadFilelist")) return;
    // Stored only after the check, so a refused call leaves the previous list in place for
    // DownLoadFilelist_thred.
    m_fileList = names;
    m_urlRoot = urlRoot;
    m_localRoot = localRoot;
    StartList(doneFunction, true);
}

void CUpdate::DownLoadFilelist_thred() {
    // Reuses the list and roots of the last accepted DownloadFilelist and, not being detached,
    // runs on the calling thread.
    if (MayStartTask("DownLoadFilelist_thred")) StartList("", false);
}

void CUpdate::DownLoadFile_thread(const std::string& localPath, const std::string& url,
                                  const std::string& function) {
    if (MayStartTask("DownLoadFile_thread")) StartFile(localPath, url, function, true);
}

void CUpdate::DownLoadFile_thread_pro(const std::string& localPath, const std::string& url,
                                      const std::string& function) {
    if (MayStartTask("DownLoadFile_thread_pro")) StartFile(localPath, url, function, false);
}

void CUpdate::TaskEnded(UpdateTask::Handle handle) {
    m_taskRunning = false;
    // If Init has made a new handle meanwhile, that one stays and the returned one is dropped.
    if (handle && !m_curl) m_curl = std::move(handle);
}

// Two tasks on one handle would be a data race; without a handle there is
// nothing to fetch with.
bool CUpdate::MayStartTask(const char* operation) {
    // The running task is tested first because m_curl is normally empty then too, and the log
    // would otherwise ask for Init.
    const char* reason = m_taskRunning ? "a task is running"
                         : !m_curl     ? "no transfer handle (Init first)"
                                       : nullptr;
    if (!reason) return true;
    eng::log("[qvr]%s refused: %s", operation, reason);
    Notifier().PostError(kTaskFailed);
    return false;
}

// Posts the cause and then the failed task, since no task will start to report its own end.
// Callers run it before TakeOverHandle, so a refusal leaves the handle and m_taskRunning as they
// were.
bool CUpdate::ConfinedRoot(const std::string& path, const char* operation, std::string& resolved) {
    if (UpdateFiles::ResolveInWritable(path, operation, resolved)) return true;
    Notifier().PostError(kCreateFileFailed);
    Notifier().PostError(kTaskFailed);
    return false;
}

std::shared_ptr<UpdateTask> CUpdate::TakeOverHandle() {
    // From here until TaskEnded clears the flag, MayStartTask refuses every new task.
    m_taskRunning = true;
    return std::make_shared<UpdateTask>(std::move(m_curl), Notifier(), m_lowSpeedSeconds);
}

void CUpdate::StartList(const std::string& doneFunction, bool detached) {
    std::string root;
    if (!ConfinedRoot(m_localRoot, "DownloadFilelist", root)) return;
    std::shared_ptr<UpdateTask> task = TakeOverHandle();
    // Captures copies, so a detached run does not read members that a later call may change; the
    // shared pointer keeps the task alive. root is the resolved folder, shown the one the caller
    // gave.
    auto run = [task, names = m_fileList, urlRoot = m_urlRoot, root, shown = m_localRoot,
                doneFunction] { task->RunList(names, urlRoot, root, shown, doneFunction); };
    if (detached)
        UpdateTask::Detach(run);
    else
        run();
}

void CUpdate::StartFile(const std::string& localPath, const std::string& url,
                        const std::string& function, bool detached) {
    std::string target;
    // Both the detached and the direct variant pass this operation name.
    if (!ConfinedRoot(localPath, "DownLoadFile_thread", target)) return;
    std::shared_ptr<UpdateTask> task = TakeOverHandle();
    auto run = [task, target, localPath, url, function] {
        task->RunFile(target, localPath, url, function);
    };
    if (detached)
        UpdateTask::Detach(run);
    else
        run();
}
