/*
 * Opens the update downloader to scripts: fetching files, writing the version and list files, and
 * handling directories. Init creates the transfer handle the tasks need, so it comes before the
 * first download task, and ClearCurl releases it after the last. DownloadFilelist takes a list and
 * two roots and works in the background; DownLoadFilelist_thred does the same work at once, using
 * the list given last. Success is reported by calling a script function by name, and errors go to
 * update_re_check.
 */
#include <string>
#include <vector>

#include "Classes/CUpdate.h"
#include "Classes/lua/MobrelBindings.h"

namespace {

using C = CUpdate;
using Names = std::vector<std::string>;

// Three arguments: the names, the url root and the local root, with no completion function.
constexpr auto kListTask =
    static_cast<void (C::*)(const Names&, const std::string&, const std::string&)>(
        &C::DownloadFilelist);
// The fourth argument is the name of the script function called on completion. Both forms are
// bound as DownloadFilelist and differ in their argument count.
constexpr auto kListTaskWithDone =
    static_cast<void (C::*)(const Names&, const std::string&, const std::string&,
                            const std::string&)>(&C::DownloadFilelist);

} // namespace

const eng::BindingClass& CUpdateBinding() {
    // The roots are joined to the names without a separator, so both have to end with '/':
    // localRoot "pack/" and name "ui/a.png" give "pack/ui/a.png". CreateDirByPath looks at the
    // last '/', so "a/b/c" creates a and a/b but not c, while "a/b/c/" creates all three.
    // UpdateLocalVersion writes a version of 127 characters and ignores one of 128. download
    // blocks the calling thread until the transfer ends.
    static const eng::BindingClass binding =
        mobrelClass<C>("CUpdate")
            .doc("The update downloader: background tasks that fetch a file list or one file "
                 "into the writable directory (a partial file first, the target replaced only "
                 "when complete), the version and list files, directory helpers. Errors call "
                 "update_re_check on the main thread.")
            .constructor("a CUpdate of the script's own, deleted by the collector")
            .function<&C::GetInstance>("GetInstance", "the process's instance")
            .function<&C::GetCurVersionString>("GetCurVersionString",
                                               "the application's version, '_' as '.'")
            .function<&C::GetLoadFilePath>(
                "GetLoadFilePath", "where name is loaded from: a downloaded copy or the package")
            .function<&C::setDelegate>("setDelegate", "nil silences the notifications")
            .function<&C::Init>("Init", "create the transfer handle; needed before a task")
            .function<&C::ClearCurl>("ClearCurl", "release the transfer handle")
            .function<&C::GetLocalRootFolder>("GetLocalRootFolder",
                                              "the writable directory, ending with '/'")
            .function<&C::GetNetType>("GetNetType", "always 1")
            .function<&C::GetPackageVersion>("GetPackageVersion",
                                             "the application package's version")
            .function<&C::CreateDirectory>("CreateDirectory",
                                           "create one directory; an existing one is success")
            .function<&C::CreateDirByPath>("CreateDirByPath",
                                           "create the missing directories before the last '/'")
            .function<&C::GetFileSize>("GetFileSize", "size in bytes, -1 when unreadable")
            .function<&C::CopyFiles>("CopyFiles",
                                     "copy a file (source, target) inside the writable directory")
            .function<&C::DeleteFolder>("DeleteFolder",
                                        "remove a directory tree inside the writable directory")
            .function<&C::CopyFolder>(
                "CopyFolder",
                "copy a directory tree (source, target) inside the writable directory")
            .function<&C::UpdateLocalVersion>(
                "UpdateLocalVersion",
                "write version as the whole of path (empty or over 127 characters: nothing)")
            .function<&C::UpdateHadDownloadFiles>(
                "UpdateHadDownloadFiles", "write the texts one after another as the whole of path")
            .function<&C::download>("download",
                                    "fetch url to a local path now, on the calling thread")
            .function<kListTask, kListTaskWithDone>(
                "DownloadFilelist",
                "fetch names (plain, or \"<sha256> <size> <name>\") from urlRoot .. "
                "'Resources/' .. name to localRoot .. name in the background; doneFunction "
                "(optional) is called with (localRoot, '1') when all are fetched")
            .function<&C::DownLoadFilelist_thred>(
                "DownLoadFilelist_thred", "the file-list task run now, with the last list given")
            .function<&C::DownLoadFile_thread>(
                "DownLoadFile_thread",
                "fetch url to a local path in the background; the named function (unless '') "
                "is called with (path, '1') on success")
            .function<&C::DownLoadFile_thread_pro>("DownLoadFile_thread_pro",
                                                   "the single-file task run now")
            .build();
    return binding;
}
