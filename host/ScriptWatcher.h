#pragma once

#include <map>
#include <string>
#include <vector>

// Tells which scripts (.lua files) under a directory tree were written since
// it was last asked, through the kernel's file notifications: asking costs
// one read that does not block, however many files the tree holds.
// Directories made later are watched from when they appear. Linux only,
// like the desktop host.
class ScriptWatcher {
public:
    ScriptWatcher() = default;
    ~ScriptWatcher();
    ScriptWatcher(const ScriptWatcher&) = delete;
    ScriptWatcher& operator=(const ScriptWatcher&) = delete;

    // Watches root and every directory below it; "" or what went wrong.
    std::string start(const std::string& root);

    // The scripts written or moved into the tree since the last call, as
    // paths relative to the root, each once, in the order they changed.
    // When the kernel dropped notifications, every script of the tree.
    std::vector<std::string> takeChangedScripts();

private:
    void watchTree(const std::string& relativeDirectory);
    void readEvents(std::vector<std::string>& changed);
    void addChange(std::vector<std::string>& changed, const std::string& path) const;
    void addEveryScript(std::vector<std::string>& changed,
                        const std::string& relativeDirectory) const;

    std::string m_root;
    int m_fd = -1;
    // Watch descriptor -> its directory relative to the root ("" for the root).
    std::map<int, std::string> m_directories;
};
