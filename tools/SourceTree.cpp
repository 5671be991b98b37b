/*
 * Walks a directory tree depth first, all within the constructor, and leaves two lists: the files
 * found and a line for each failure. walk gets one directory's names from namesIn and hands each
 * to take, which records a file or calls walk again for a directory. m_walking is the stack of
 * directories on the current path, pushed and popped around that recursion. A failure adds its
 * line and the walk goes on with the next entry.
 */
#include "tools/SourceTree.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tools {

namespace {

bool isDotOrDotDot(const char* name) { return !strcmp(name, ".") || !strcmp(name, ".."); }

} // namespace

SourceTree::SourceTree(const std::string& root) : m_root(root) {
    struct stat info;
    if (stat(root.c_str(), &info) != 0) {
        m_problems.push_back("cannot list '" + root + "': " + strerror(errno));
        return;
    }
    m_walking.push_back({info.st_dev, info.st_ino, ""});
    walk("");
    // Walk order is not path order: "a/b" is found before "a.lua", but '.' sorts before '/'.
    std::sort(m_files.begin(), m_files.end());
}

void SourceTree::walk(const std::string& relative) {
    std::string prefix = relative.empty() ? "" : relative + "/";
    for (const std::string& name : namesIn(relative))
        take(prefix + name);
}

// Sorted, so that the problem lines come in the same order every run.
std::vector<std::string> SourceTree::namesIn(const std::string& relative) {
    std::vector<std::string> names;
    DIR* directory = opendir(shown(relative).c_str());
    if (!directory) {
        m_problems.push_back("cannot list '" + shown(relative) + "': " + strerror(errno));
        return names;
    }
    // readdir returns null both at the end and on an error; only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    while (const dirent* entry = readdir(directory)) {
        if (!isDotOrDotDot(entry->d_name)) names.push_back(entry->d_name);
        errno = 0;
    }
    // The names read before the error are still returned and taken.
    if (errno != 0)
        m_problems.push_back("cannot list '" + shown(relative) + "': " + strerror(errno));
    closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

void SourceTree::take(const std::string& relative) {
    struct stat info;
    if (stat(shown(relative).c_str(), &info) != 0) {
        m_problems.push_back("cannot read '" + shown(relative) + "': " + strerror(errno) +
                             symlinkNote(relative));
        return;
    }
    if (!S_ISDIR(info.st_mode)) {
        m_files.push_back(relative);
        return;
    }
    // Device and inode identify a directory whatever path led to it. Only open directories are
    // compared, so one reached by two separate paths is walked twice.
    auto ancestor =
        std::find_if(m_walking.begin(), m_walking.end(), [&](const OpenDirectory& directory) {
            return directory.device == info.st_dev && directory.inode == info.st_ino;
        });
    if (ancestor != m_walking.end()) {
        m_problems.push_back("cannot list '" + shown(relative) + "': it leads back to '" +
                             shown(ancestor->relative) + "' (a directory cycle)");
        return;
    }
    m_walking.push_back({info.st_dev, info.st_ino, relative});
    walk(relative);
    m_walking.pop_back();
}

// The path as the user would type it: the root as given, then the entry.
std::string SourceTree::shown(const std::string& relative) const {
    if (relative.empty()) return m_root;
    return (std::filesystem::path(m_root) / relative).string();
}

// " (a symlink to 'target')" when the entry is a symlink, which is what
// makes a missing file under a listed name understandable.
std::string SourceTree::symlinkNote(const std::string& relative) const {
    char target[4096];
    // readlink writes no terminator, so the length bounds the string; it fails on an entry that is
    // no symlink.
    ssize_t length = readlink(shown(relative).c_str(), target, sizeof target - 1);
    if (length < 0) return "";
    return " (a symlink to '" + std::string(target, static_cast<size_t>(length)) + "')";
}

} // namespace tools
