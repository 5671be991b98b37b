#pragma once

// The file-system side of the update downloader: directories, sizes, and
// the confinement that keeps every download, copy and removal inside the
// writable directory. Any thread (the task threads use them too).

#include <string>

class UpdateFiles {
public:
    // The longest list name taken, and the longest segment of one.
    static constexpr size_t kMaxNameLength = 1024;
    static constexpr size_t kMaxSegmentLength = 255;

    // Creates one directory (mode 0777 less the process umask); an existing
    // directory counts as success.
    static bool CreateDirectory(const char* path);
    // Creates every missing directory before the last '/' of path, logging
    // "create directory <dir>" for each, or "can not create directory <dir>"
    // and false at the first that fails.
    static bool CreateDirByPath(const std::string& path);
    // Size in bytes, -1 when the file cannot be opened; logs
    // "GetFileSize:<path>-<size>".
    static int FileSize(const std::string& path);

    // A name a server's list may carry: relative, without a ".." segment or a
    // NUL byte, not empty and not longer than the limits above.
    static bool IsSafeName(const std::string& name);
    // True when path is root or lies below it, both as written and with the
    // symbolic links of its existing part resolved. Both absolute.
    static bool IsWithin(const std::string& root, const std::string& path);
    // A script's path as an absolute one inside the writable directory: a
    // relative path is taken from there. False (and a log line naming what)
    // when it holds a ".." segment or lies outside.
    static bool ResolveInWritable(const std::string& path, const char* what, std::string& resolved);

    // Copy one file, remove a directory tree, copy a directory tree; all
    // paths inside the writable directory (relative ones taken from there),
    // the writable directory itself never removed. False with a log line.
    static bool CopyFile(const std::string& source, const std::string& target);
    static bool DeleteFolder(const std::string& path);
    static bool CopyFolder(const std::string& source, const std::string& target);
};
