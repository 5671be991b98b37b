/*
 * Reads a regular file into a string and writes a string out as a file, over POSIX descriptors.
 * The read path checks the kind of file by name, opens it, checks the open descriptor again and
 * then loops to end of file; the write path creates or empties the file and loops until no bytes
 * are left. Both loops carry on after short transfers and interrupted calls, and failures come
 * back as false plus a reason in error.
 */
#include "tools/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tools {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "another kind of file";
}

bool isRegular(const struct stat& info, std::string& error) {
    if (S_ISREG(info.st_mode)) return true;
    error = std::string("not a regular file (") + kindOf(info.st_mode) + ")";
    return false;
}

// Call it straight after the failed call, before anything else can change errno.
bool failWithErrno(std::string& error) {
    error = strerror(errno);
    return false;
}

// A failure midway leaves the chunks read so far in bytes, so go by the result.
bool readAll(int fd, std::string& bytes, std::string& error) {
    char chunk[65536];
    bytes.clear();
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got == 0) return true;
        if (got > 0)
            bytes.append(chunk, static_cast<size_t>(got));
        else if (errno != EINTR)
            return failWithErrno(error);
    }
}

bool writeAll(int fd, const std::string& bytes, std::string& error) {
    const char* next = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return failWithErrno(error);
        }
        // A short write of 4096 out of 10000 bytes leaves 5904 for the next turn.
        next += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

bool readWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return failWithErrno(error);
    if (!isRegular(info, error)) return false;
    // Non-blocking, and checked again once open: a FIFO put in its place
    // since the stat must not hang the tool.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failWithErrno(error);
    bool whole = fstat(fd, &info) == 0 ? isRegular(info, error) && readAll(fd, bytes, error)
                                       : failWithErrno(error);
    // The reason is already in error, so close may change errno freely.
    close(fd);
    return whole;
}

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    // The old content is gone once this succeeds, even if writing then fails.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return failWithErrno(error);
    bool written = writeAll(fd, bytes, error);
    // A delayed write error can surface at close, so it counts as failure, but an earlier error
    // keeps its own reason.
    if (close(fd) != 0 && written) return failWithErrno(error);
    return written;
}

} // namespace tools
