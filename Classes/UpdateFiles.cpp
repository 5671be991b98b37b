/*
 * Confines script-supplied paths to the writable directory and does the copying, removal,
 * directory creation and size queries of the updater. A copy or removal first goes through
 * ResolveBelowWritable, which makes the path absolute, has IsWithin test it and turns away the
 * root itself; only then does the std::filesystem call run, and Reported turns its error code into
 * a log line and false. CreateDirectory, CreateDirByPath and FileSize check no confinement, so a
 * caller has to settle that first.
 */
#include "Classes/UpdateFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;

namespace {

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Compares whole segments, so "a..b" passes while "a/../b" is caught at its second segment.
bool HasParentSegment(const std::string& path) {
    size_t start = 0;
    // With <= the segment after a trailing '/' is visited too, though empty; the next start is
    // then size + 1, which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

bool SegmentsFit(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (end - start > UpdateFiles::kMaxSegmentLength) return false;
        start = end + 1;
    }
    return true;
}

// Whether `path` equals `root` or starts with it followed by a '/'.
bool StartsWithDirectory(const std::string& path, std::string root) {
    // "/data/files/" and "/data/files" must act as the same root; the size test keeps "/" from
    // becoming empty.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (path.compare(0, root.size(), root) != 0) return false;
    // A shared prefix is not enough: "/data/files2" begins with "/data/files", but its character
    // at index 11 is '2', not '/'. For the root "/" the prefix already is the separator.
    return path.size() == root.size() || path[root.size()] == '/' || root == "/";
}

std::string Resolved(const std::string& path) {
    std::error_code error;
    // weakly_canonical resolves links in the part that exists and appends the rest, so a file not
    // yet created can be tested too. On an error the result is empty, which IsWithin takes as a
    // refusal.
    fs::path resolved = fs::weakly_canonical(fs::path(path), error);
    return error ? std::string() : resolved.lexically_normal().string();
}

// A script's path resolved inside the writable directory, and not that
// directory itself.
bool ResolveBelowWritable(const std::string& path, const char* operation, std::string& resolved) {
    if (!UpdateFiles::ResolveInWritable(path, operation, resolved)) return false;
    std::string root = eng::FileUtils::getInstance()->getWritablePath();
    // Compared in resolved form, so an empty path, "." or a link leading back to the root is
    // recognised as the root.
    if (Resolved(resolved) != Resolved(root)) return true;
    eng::log("[qvr]%s refused: the writable directory itself", operation);
    return false;
}

bool Reported(const std::error_code& error, const char* operation, const std::string& path) {
    if (!error) return true;
    eng::log("[qvr]%s failed for %s: %s", operation, path.c_str(), error.message().c_str());
    return false;
}

} // namespace

bool UpdateFiles::CreateDirectory(const char* path) {
    if (mkdir(path, 0777) == 0) return true;
    // EEXIST is also reported when a plain file has this name, hence the second test.
    return errno == EEXIST && IsDirectory(path);
}

bool UpdateFiles::CreateDirByPath(const std::string& path) {
    // Starting at 1 skips the leading '/' of an absolute path. "/a/b/c.png" gives "/a" and then
    // "/a/b"; the last component is never created.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (IsDirectory(prefix)) continue;
        if (!CreateDirectory(prefix.c_str())) {
            eng::log("[qvr]can not create directory %s", prefix.c_str());
            return false;
        }
        eng::log("[qvr]create directory %s", prefix.c_str());
    }
    return true;
}

int UpdateFiles::FileSize(const std::string& path) {
    int size = -1;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        if (std::fseek(file, 0, SEEK_END) == 0) size = static_cast<int>(std::ftell(file));
        std::fclose(file);
    }
    eng::log("[qvr]GetFileSize:%s-%d", path.c_str(), size);
    return size;
}

bool UpdateFiles::IsSafeName(const std::string& name) {
    // A NUL would end the name early in calls taking a C string, so the path opened would differ
    // from the one checked.
    return !name.empty() && name.size() <= kMaxNameLength && name[0] != '/' &&
           name.find('\0') == std::string::npos && !HasParentSegment(name) && SegmentsFit(name);
}

bool UpdateFiles::IsWithin(const std::string& root, const std::string& path) {
    if (root.empty() || root[0] != '/' || path.empty() || path[0] != '/') return false;
    if (HasParentSegment(path) || !StartsWithDirectory(path, root)) return false;
    // The textual test alone would accept a link inside the root that points elsewhere; resolving
    // both sides exposes it.
    std::string resolvedRoot = Resolved(root);
    std::string resolvedPath = Resolved(path);
    return !resolvedRoot.empty() && !resolvedPath.empty() &&
           StartsWithDirectory(resolvedPath, resolvedRoot);
}

bool UpdateFiles::ResolveInWritable(const std::string& path, const char* what,
                                    std::string& resolved) {
    std::string root = eng::FileUtils::getInstance()->getWritablePath();
    // The root is joined without a separator and so has to end in '/'. The output is written even
    // when the path is then refused, so only the return value tells whether it may be used.
    resolved = !path.empty() && path[0] == '/' ? path : root + path;
    if (path.find('\0') == std::string::npos && IsWithin(root, resolved)) return true;
    eng::log("[qvr]%s refused: %s is outside the writable directory %s", what, path.c_str(),
             root.c_str());
    return false;
}

bool UpdateFiles::CopyFile(const std::string& source, const std::string& target) {
    std::string from, to;
    if (!ResolveBelowWritable(source, "CopyFiles", from) ||
        !ResolveBelowWritable(target, "CopyFiles", to))
        return false;
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    return Reported(error, "CopyFiles", from);
}

bool UpdateFiles::DeleteFolder(const std::string& path) {
    std::string directory;
    if (!ResolveBelowWritable(path, "DeleteFolder", directory)) return false;
    std::error_code error;
    // A directory that does not exist is no error for remove_all, so deleting it twice succeeds.
    fs::remove_all(directory, error);
    return Reported(error, "DeleteFolder", directory);
}

bool UpdateFiles::CopyFolder(const std::string& source, const std::string& target) {
    std::string from, to;
    if (!ResolveBelowWritable(source, "CopyFolder", from) ||
        !ResolveBelowWritable(target, "CopyFolder", to))
        return false;
    // Copying "/r/a" to "/r/a/b" would make the recursion meet its own output. The same test
    // refuses a copy onto itself, while "/r/ab" is accepted.
    if (StartsWithDirectory(Resolved(to), Resolved(from))) {
        eng::log("[qvr]CopyFolder refused: %s lies inside %s", to.c_str(), from.c_str());
        return false;
    }
    std::error_code error;
    // Links are copied as links: following one could bring in files from
    // outside the writable directory.
    fs::copy(from, to,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                 fs::copy_options::copy_symlinks,
             error);
    return Reported(error, "CopyFolder", from);
}
