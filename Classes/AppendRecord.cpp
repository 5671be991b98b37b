#include "Classes/AppendRecord.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// Why a journal. A record goes out in one write(2) to a file opened with
// O_APPEND, so it lands at the end of the file in one piece, between the
// records of other writers. That alone does not survive a kill: the kernel
// copies a write into the file a page at a time and stops between two pages
// once a fatal signal (SIGKILL, the way Android ends an app) is pending, so a
// process killed while it writes a record of several pages leaves its first
// pages only. So the record first goes into the journal, with the offset at
// which it starts in the file, and the next append writes whatever of it the
// file lacks. Appends hold a lock (a mutex for the threads of this process, a
// record lock on the journal for other processes), so that offset is the end
// of the file and nobody else writes between. Nothing is synced to the
// device: a killed process's writes stay in the page cache, and a power loss
// is not what this guards against.

namespace {

// What the journal holds before the record's bytes.
struct JournalHeader {
    uint64_t offset; // where the record starts in the file
    uint64_t length;
};

struct PendingRecord {
    uint64_t offset;
    std::string bytes;
};

std::mutex g_appendMutex;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { reset(-1); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void reset(int fd) {
        if (m_fd >= 0) close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

int openForAppend(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

std::optional<uint64_t> fileSize(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0) return std::nullopt;
    return static_cast<uint64_t>(info.st_size);
}

// One write(2): what a short write leaves out stays in the journal.
bool writeOnce(int fd, const char* bytes, size_t size) {
    return write(fd, bytes, size) == static_cast<ssize_t>(size);
}

// The system drops the lock when its holder dies. Where record locks are not
// supported, other processes go unguarded but this one still appends.
void lockAgainstOtherProcesses(int journal) {
    struct flock lock;
    memset(&lock, 0, sizeof lock);
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    while (fcntl(journal, F_SETLKW, &lock) != 0 && errno == EINTR) {
    }
}

// The record the journal holds; none when it is empty, or holds only part of
// a record: its writer died while writing the journal, before the append.
std::optional<PendingRecord> readJournal(int journal) {
    std::optional<uint64_t> size = fileSize(journal);
    JournalHeader header;
    if (!size || *size < sizeof header ||
        pread(journal, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
        header.length != *size - sizeof header)
        return std::nullopt;
    PendingRecord pending{header.offset, std::string(header.length, '\0')};
    if (pread(journal, &pending.bytes[0], pending.bytes.size(), sizeof header) !=
        static_cast<ssize_t>(pending.bytes.size()))
        return std::nullopt;
    return pending;
}

// Writes the part of the record that the file lacks. A file now shorter than
// the record's offset was replaced or cut by someone else: the record has no
// place left in it and is dropped.
bool writeMissingPart(const PendingRecord& pending, const std::string& path) {
    FileDescriptor file(openForAppend(path));
    std::optional<uint64_t> size = file ? fileSize(file.get()) : std::nullopt;
    if (!size) return false;
    uint64_t end = pending.offset + pending.bytes.size();
    if (*size < pending.offset || *size >= end) return true;
    size_t written = static_cast<size_t>(*size - pending.offset);
    return writeOnce(file.get(), pending.bytes.data() + written, pending.bytes.size() - written);
}

bool clearJournal(int journal) { return ftruncate(journal, 0) == 0; }

// Cleared once its record is whole, the journal cannot bring that record back
// into a file emptied later; should clearing fail, the next append finds the
// record whole again and writes none of it.
bool completePendingRecord(int journal, const std::string& path) {
    std::optional<PendingRecord> pending = readJournal(journal);
    if (!pending) return true;
    if (!writeMissingPart(*pending, path)) return false;
    clearJournal(journal);
    return true;
}

bool writeJournal(int journal, uint64_t offset, const std::string& record) {
    JournalHeader header{offset, record.size()};
    std::string entry(reinterpret_cast<const char*>(&header), sizeof header);
    entry += record;
    return clearJournal(journal) &&
           pwrite(journal, entry.data(), entry.size(), 0) == static_cast<ssize_t>(entry.size());
}

bool mustStartNewFile(uint64_t size, uint64_t recordSize, uint64_t maxFileSize) {
    return size > 0 && (recordSize > maxFileSize || size > maxFileSize - recordSize);
}

} // namespace

bool AppendRecord(const std::string& path, const std::string& record, size_t maxFileSize) {
    std::lock_guard<std::mutex> lock(g_appendMutex);
    FileDescriptor journal(open((path + ".journal").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!journal) return false;
    lockAgainstOtherProcesses(journal.get());
    // A record still unfinished is kept rather than followed by this one.
    if (!completePendingRecord(journal.get(), path)) return false;

    FileDescriptor file(openForAppend(path));
    std::optional<uint64_t> size = file ? fileSize(file.get()) : std::nullopt;
    if (!size) return false;
    if (mustStartNewFile(*size, record.size(), maxFileSize) &&
        rename(path.c_str(), (path + ".1").c_str()) == 0) {
        file.reset(openForAppend(path));
        if (!file) return false;
        size = 0;
    }
    if (!writeJournal(journal.get(), *size, record)) return false;
    // What a short write leaves out waits in the journal for the next append.
    if (writeOnce(file.get(), record.data(), record.size())) clearJournal(journal.get());
    return true;
}
