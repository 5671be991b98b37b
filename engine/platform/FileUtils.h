#pragma once

// File access of the engine on a POSIX file system: search paths for the
// game's assets, the writable directory for its own files, whole-file reads,
// atomic whole-file writes, and directory creation. It does not read inside
// the application package (the package reader does that), and it does not
// watch for files that appear behind its back beyond what purgeCachedEntries
// documents.

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Data.h"
#include "engine/platform/InstanceHolder.h"

namespace eng {

// Thread-safe: every operation may be called from any thread.
class FileUtils {
public:
    static FileUtils* getInstance();
    // Deletes the instance (tests, shutdown); the next getInstance() starts
    // with no search paths and the default writable directory.
    static void destroyInstance();

    // Replaces the search paths, in lookup order. Each is stored with a
    // trailing '/'; empty entries are ignored.
    void setSearchPaths(const std::vector<std::string>& paths);
    // Adds one search path at the end (or the front); a path already present
    // is moved there. An empty path is ignored.
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // The path of name: an absolute name (leading '/') as given; otherwise the
    // first search path + name that is an existing regular file; "" when no
    // search path holds it (or name is empty). Hits are cached per name until
    // the search paths change, a file is removed through removeFile, or
    // purgeCachedEntries is called.
    std::string fullPathForFilename(const std::string& name) const;
    // Forgets cached lookups, e.g. after a downloader wrote new files into a
    // search path directory.
    void purgeCachedEntries();

    // The directory for the game's own files, always ending with '/'. Unless
    // set, it is "$XDG_DATA_HOME/mobrel/" or else "$HOME/.local/share/mobrel/",
    // created on first use.
    std::string getWritablePath() const;
    // Makes dir (with missing parents) the writable directory, adding a
    // trailing '/'; a relative dir is taken from the working directory. False,
    // and the previous directory kept, when dir is empty or cannot be created.
    bool setWritablePath(const std::string& dir);

    // True when path names a regular file; a relative path is resolved
    // through the search paths.
    bool isFileExist(const std::string& path) const;
    // True when path, as given, names a directory.
    static bool isDirectoryExist(const std::string& path);
    // Creates path and its missing parents; true when the directory exists
    // afterwards.
    static bool createDirectory(const std::string& path);
    // Deletes the file at path as given (not a directory); false when nothing
    // was deleted.
    bool removeFile(const std::string& path);

    // The whole content of the file that name resolves to; a null Data when
    // it is missing or cannot be read.
    Data getDataFromFile(const std::string& name) const;
    // The whole content as text (bytes unchanged, NULs included); "" when the
    // file is missing or cannot be read.
    std::string getStringFromFile(const std::string& name) const;
    // Replaces the file at path (as given; its directory must exist) by text,
    // atomically: readers see the old or the new content, never a part. The
    // content is flushed to the device before it replaces the old file.
    // False, with errno telling why, when it could not be written; the old
    // file is then untouched.
    static bool writeStringToFile(const std::string& text, const std::string& path);

private:
    friend class InstanceHolder<FileUtils>;
    FileUtils() = default;

    const std::string& writablePathLocked() const;

    mutable std::mutex m_mutex;
    std::vector<std::string> m_searchPaths;
    mutable std::unordered_map<std::string, std::string> m_fullPathCache;
    mutable std::string m_writablePath;
};

} // namespace eng
