#pragma once

// The files under a source directory as mobrel-pack takes them: every entry
// that is not a directory, symlinks followed, since the packed tree ships
// without links (in the application package) and the loader would have
// followed them. A symlinked directory is walked like a real one, except one
// that leads back to a directory being walked, which would never end. What
// cannot be taken (a dangling symlink, a symlink loop, a directory that
// cannot be listed, a cycle) is one problem line each, never left out
// silently. Whether a file can be read is found when it is read.

#include <sys/types.h>

#include <string>
#include <vector>

namespace tools {

class SourceTree {
public:
    // Walks the directory root.
    explicit SourceTree(const std::string& root);

    // The files, as paths relative to root with '/' separators, sorted.
    const std::vector<std::string>& files() const { return m_files; }
    // One line per entry that could not be taken, in walk order, such as
    // "cannot list 'src/sub': Permission denied".
    const std::vector<std::string>& problems() const { return m_problems; }

private:
    // A directory being walked, named by its path relative to root.
    struct OpenDirectory {
        dev_t device;
        ino_t inode;
        std::string relative;
    };

    void walk(const std::string& relative);
    void take(const std::string& relative);
    std::vector<std::string> namesIn(const std::string& relative);
    std::string shown(const std::string& relative) const;
    std::string symlinkNote(const std::string& relative) const;

    std::string m_root;
    // The directory being walked and those above it, root first.
    std::vector<OpenDirectory> m_walking;
    std::vector<std::string> m_files;
    std::vector<std::string> m_problems;
};

} // namespace tools
