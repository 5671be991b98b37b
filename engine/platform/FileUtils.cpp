/*
 * Resolves file names against an ordered list of search directories, and reads and writes whole
 * files. A relative name goes through fullPathForFilename(), which remembers what it finds;
 * changing the search paths, removing a file through removeFile() or calling purgeCachedEntries()
 * empties that cache. m_mutex guards the search paths, the cache and the writable path, while
 * reading and writing file contents happens outside it. Writes go to a temporary file that is then
 * renamed over the target.
 */
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"

namespace eng {

namespace {

InstanceHolder<FileUtils> g_instance;

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// An empty path becomes "/", "a" becomes "a/" and "a/" stays as it is.
std::string withTrailingSlash(const std::string& path) {
    return !path.empty() && path.back() == '/' ? path : path + '/';
}

// stat() follows symbolic links, so a link to a regular file counts; a directory does not.
bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string homeDirectory() {
    const char* home = getenv("HOME");
    if (home && *home) return home;
    passwd entry;
    passwd* found = nullptr;
    char buffer[4096];
    // The entry's strings live in the local buffer; returning pw_dir as a std::string copies it
    // before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
        return found->pw_dir;
    return ".";
}

// Directories are kept absolute so that the full paths handed out stay valid
// when the working directory changes.
std::string absoluteDirectory(const std::string& dir) {
    if (isAbsolute(dir)) return withTrailingSlash(dir);
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(dir, error);
    // With the working directory "/game", "res" becomes "/game/res/". If that directory cannot be
    // determined, the path stays relative.
    return withTrailingSlash(error ? dir : absolute.string());
}

// XDG asks to ignore a relative $XDG_DATA_HOME.
std::string defaultWritablePath() {
    const char* dataHome = getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return withTrailingSlash(dataHome) + "mobrel/";
    return absoluteDirectory(homeDirectory()) + ".local/share/mobrel/";
}

// Unique per process and call, so concurrent writers of one path never share
// a temporary file; a leftover of a crashed process is simply overwritten.
std::string temporaryPathFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    // For path "a", process 42 and the first call this gives "a.tmp42-0". Staying in the target's
    // directory keeps the later rename() within one directory.
    return path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

bool writeAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write() may take fewer bytes than asked: if it takes 4 of 10, the next round offers the
        // remaining 6.
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool writeAndSync(const std::string& path, const std::string& text) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // Synced before the caller renames the file, so the final name is not given to data still
    // waiting to be written.
    bool written = writeAll(fd, text.data(), text.size()) && fsync(fd) == 0;
    // close() stands first so that the descriptor is closed even after a failed write; its own
    // failure counts as well.
    return close(fd) == 0 && written;
}

// Number of bytes read (fewer than size if the file shrank), or -1.
ssize_t readAll(int fd, unsigned char* bytes, size_t size) {
    size_t total = 0;
    while (total < size) {
        ssize_t got = read(fd, bytes + total, size - total);
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        // End of file before size bytes were read: the file became shorter after it was measured.
        if (got == 0) break;
        total += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(total);
}

// The reason is left in error when the directory does not exist afterwards.
bool makeDirectories(const std::string& path, std::error_code& error) {
    std::filesystem::create_directories(path, error);
    return FileUtils::isDirectoryExist(path);
}

Data readWholeFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat info;
    Data data;
    // Asks the open descriptor rather than the path, so type and size belong to the file being
    // read even if the path is replaced meanwhile. Bytes appended after this point are not read.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        auto size = static_cast<size_t>(info.st_size);
        std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
        ssize_t got = readAll(fd, bytes.get(), size);
        if (got >= 0) data = Data(std::move(bytes), static_cast<size_t>(got));
    }
    close(fd);
    return data;
}

} // namespace

FileUtils* FileUtils::getInstance() { return g_instance.get(); }

void FileUtils::destroyInstance() { g_instance.destroy(); }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> normalized;
    for (const std::string& path : paths)
        if (!path.empty()) normalized.push_back(absoluteDirectory(path));
    // The paths were made absolute before locking, and the cache goes with the old list because a
    // name may now resolve to another directory.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths = std::move(normalized);
    m_fullPathCache.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    std::string normalized = absoluteDirectory(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Removing an equal entry first makes this a move: adding B in front of [A, B] gives [B, A].
    // "res" and "res/" compare equal because both were normalized.
    m_searchPaths.erase(std::remove(m_searchPaths.begin(), m_searchPaths.end(), normalized),
                        m_searchPaths.end());
    m_searchPaths.insert(front ? m_searchPaths.begin() : m_searchPaths.end(), normalized);
    m_fullPathCache.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searchPaths;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    // An absolute name is returned without checking that the file exists.
    if (isAbsolute(name)) return name;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto cached = m_fullPathCache.find(name);
    // A cached path is not checked again, so a file deleted by other means is still reported until
    // the cache is emptied.
    if (cached != m_fullPathCache.end()) return cached->second;
    for (const std::string& directory : m_searchPaths) {
        std::string candidate = directory + name;
        // The first directory holding the file wins. Only hits are cached, so a file that appears
        // later can still be found.
        if (isRegularFile(candidate)) return m_fullPathCache.emplace(name, candidate).first->second;
    }
    return "";
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fullPathCache.clear();
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return writablePathLocked();
}

// The caller must hold m_mutex, and must copy the result before unlocking since it refers to the
// member itself. The default is worked out on first use and kept even if the directory cannot be
// created, so the attempt and its log message are not repeated on later calls.
const std::string& FileUtils::writablePathLocked() const {
    if (m_writablePath.empty()) {
        m_writablePath = defaultWritablePath();
        std::error_code error;
        if (!makeDirectories(m_writablePath, error))
            log("FileUtils: cannot create the writable directory %s: %s", m_writablePath.c_str(),
                error.message().c_str());
    }
    return m_writablePath;
}

bool FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) return false;
    std::string normalized = absoluteDirectory(dir);
    // Created before the member changes, so a failure leaves the previous writable path in force.
    if (!createDirectory(normalized)) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writablePath = normalized;
    return true;
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (isAbsolute(path)) return isRegularFile(path);
    return !fullPathForFilename(path).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ignored;
    return makeDirectories(path, ignored);
}

bool FileUtils::removeFile(const std::string& path) {
    if (unlink(path.c_str()) != 0) return false;
    // The removed path may be cached under some relative name, so the whole cache is emptied.
    purgeCachedEntries();
    return true;
}

Data FileUtils::getDataFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return {};
    return readWholeFile(path);
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    Data data = getDataFromFile(name);
    if (data.isNull()) return "";
    // The explicit size keeps zero bytes inside the text.
    return std::string(reinterpret_cast<const char*>(data.bytes()), data.size());
}

// Readers of path see either the old content or the complete new one, because rename() replaces
// the file in one step. The path is used as given, without the search paths, and its directory
// must already exist.
bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) {
    if (path.empty()) return false;
    std::string temporaryPath = temporaryPathFor(path);
    bool replaced =
        writeAndSync(temporaryPath, text) && rename(temporaryPath.c_str(), path.c_str()) == 0;
    if (!replaced) {
        // unlink() may change errno, so the value from before the clean-up is put back for the
        // caller.
        int reason = errno;
        unlink(temporaryPath.c_str());
        errno = reason;
    }
    return replaced;
}

} // namespace eng
