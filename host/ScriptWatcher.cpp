/*
 * Keeps one inotify instance with a watch on each directory it could reach below a root, and turns
 * the queued events into a list of changed scripts. start() comes first, since it sets the root
 * and the descriptor the rest relies on. After that takeChangedScripts() drains the queue,
 * resolves each event's watch descriptor to a directory through m_directories, and extends that
 * map when directories appear.
 */
#include "host/ScriptWatcher.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Editors either write the file in place or write a new one and move it
// over the old; a new directory may bring scripts of its own.
const uint32_t kWatchedEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE;

// The length test keeps the subtraction from wrapping: "a.lua" is compared from index 1, while
// ".lua" alone is refused.
bool IsScriptName(const std::string& name) {
    static const std::string kExtension = ".lua";
    return name.size() > kExtension.size() &&
           name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) == 0;
}

std::string Join(const std::string& directory, const std::string& name) {
    return directory.empty() ? name : directory + "/" + name;
}

// The entries of a directory, without "." and "..", each with whether it
// is a directory itself.
std::vector<std::pair<std::string, bool>> DirectoryEntries(const std::string& path) {
    std::vector<std::pair<std::string, bool>> entries;
    DIR* directory = opendir(path.c_str());
    if (!directory) return entries;
    while (dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool isDirectory = entry->d_type == DT_DIR;
        struct stat info;
        // Some file systems leave the type to a stat of the entry.
        if (entry->d_type == DT_UNKNOWN && stat((path + "/" + name).c_str(), &info) == 0)
            isDirectory = S_ISDIR(info.st_mode);
        entries.emplace_back(name, isDirectory);
    }
    closedir(directory);
    // readdir promises no order; sorted, a rescan lists the same scripts in the same order.
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

ScriptWatcher::~ScriptWatcher() {
    if (m_fd >= 0) close(m_fd);
}

std::string ScriptWatcher::start(const std::string& root) {
    m_root = root;
    // Non-blocking, since readEvents() reads until the queue is empty and would otherwise hang the
    // caller there.
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) return std::string("cannot watch files: ") + strerror(errno);
    int descriptor = inotify_add_watch(m_fd, root.c_str(), kWatchedEvents);
    if (descriptor < 0) return "cannot watch '" + root + "': " + strerror(errno);
    m_directories[descriptor] = "";
    for (const auto& [name, isDirectory] : DirectoryEntries(root))
        if (isDirectory) watchTree(name);
    return "";
}

// A directory that cannot be watched (gone again, no permission) is left
// out; its scripts are not reloaded.
void ScriptWatcher::watchTree(const std::string& relativeDirectory) {
    std::string path = m_root + "/" + relativeDirectory;
    // inotify does not look into subdirectories, so each gets its own watch. It is added before
    // the listing, so a directory made in between is still noticed. Watching a directory again
    // yields its existing descriptor, so after a move from "a" to "b" the map entry simply takes
    // the new path.
    int descriptor = inotify_add_watch(m_fd, path.c_str(), kWatchedEvents);
    if (descriptor < 0) return;
    m_directories[descriptor] = relativeDirectory;
    for (const auto& [name, isDirectory] : DirectoryEntries(path))
        if (isDirectory) watchTree(Join(relativeDirectory, name));
}

std::vector<std::string> ScriptWatcher::takeChangedScripts() {
    std::vector<std::string> changed;
    if (m_fd >= 0) readEvents(changed);
    return changed;
}

void ScriptWatcher::readEvents(std::vector<std::string>& changed) {
    alignas(inotify_event) char buffer[16 * 1024];
    ssize_t length;
    while ((length = read(m_fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // A record is the header plus len bytes of padded name: with a 16-byte header and len
            // 16 the next one starts 32 bytes on. Advancing here keeps the continues below from
            // looping on one record.
            offset += sizeof(inotify_event) + event->len;
            // The overflow record has wd -1, so it must be caught before the lookup would discard
            // it.
            if (event->mask & IN_Q_OVERFLOW) {
                addEveryScript(changed, "");
                continue;
            }
            auto directory = m_directories.find(event->wd);
            if (directory == m_directories.end() || event->len == 0) continue;
            std::string path = Join(directory->second, event->name);
            if (event->mask & IN_ISDIR) {
                // Scripts may have been written into it before it was watched.
                watchTree(path);
                addEveryScript(changed, path);
            } else if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) {
                // A file's IN_CREATE is passed over: its content comes later, with IN_CLOSE_WRITE.
                addChange(changed, path);
            }
        }
    }
}

void ScriptWatcher::addChange(std::vector<std::string>& changed, const std::string& path) const {
    if (!IsScriptName(path)) return;
    // A repeat keeps its first place: a.lua, b.lua, a.lua gives a.lua, b.lua.
    if (std::find(changed.begin(), changed.end(), path) == changed.end()) changed.push_back(path);
}

void ScriptWatcher::addEveryScript(std::vector<std::string>& changed,
                                   const std::string& relativeDirectory) const {
    std::string path = relativeDirectory.empty() ? m_root : m_root + "/" + relativeDirectory;
    for (const auto& [name, isDirectory] : DirectoryEntries(path)) {
        std::string relative = Join(relativeDirectory, name);
        if (isDirectory)
            addEveryScript(changed, relative);
        else
            addChange(changed, relative);
    }
}
