/*
 * Maps a request path to a file under the published directory and builds the HTTP answer for it,
 * whole or for one byte range. open must succeed first, since it resolves the root against which
 * each request's resolved path is compared. A request is then confined to that root, opened,
 * checked to be a regular file, and answered with the open descriptor, an offset and a length
 * instead of the bytes themselves.
 */
#include "devserver/UpdateDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace devserver {

namespace {

const char kOctets[] = "application/octet-stream";

HttpServer::Response notFound() {
    return HttpServer::Response{404, "text/plain; charset=utf-8", "not found\n"};
}

// Resolves links and relative parts; an empty string stands for any failure, a missing file
// included.
std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// Compares whole segments: "a/../b" is caught, while a file named "a..b" is not.
bool hasParentSegment(const std::string& path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

bool parseNumber(const std::string& text, uint64_t& value) {
    // Nineteen digits at most, because the largest such number still fits in 64 bits; with the
    // digit test this means stoull cannot throw.
    if (text.empty() || text.size() > 19 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoull(text);
    return true;
}

// One range "bytes=FIRST-" or "bytes=FIRST-LAST"; false for any other form
// (which is answered with the whole file, as a server may).
bool parseRange(const std::string& range, uint64_t& first, uint64_t& last, bool& open) {
    const std::string unit = "bytes=";
    if (range.compare(0, unit.size(), unit) != 0) return false;
    std::string spec = range.substr(unit.size());
    size_t dash = spec.find('-');
    if (dash == std::string::npos || !parseNumber(spec.substr(0, dash), first)) return false;
    // Nothing after the dash means up to the end of the file. "bytes=0-99" gives first 0 and last
    // 99. "bytes=-5" has already failed on its empty first number, and "bytes=0-1,5-9" fails here
    // because "1,5-9" is not all digits.
    open = dash + 1 == spec.size();
    return open || (parseNumber(spec.substr(dash + 1), last) && last >= first);
}

HttpServer::Response fileAnswer(int fd, uint64_t size, const std::string& range) {
    HttpServer::Response answer{200, kOctets, ""};
    answer.headers.push_back({"Accept-Ranges", "bytes"});
    uint64_t first = 0, last = 0;
    bool open = false;
    if (parseRange(range, first, last, open)) {
        // An empty file ends here for every range, so size - 1 below cannot wrap around.
        if (first >= size) {
            ::close(fd);
            HttpServer::Response refused{416, "text/plain; charset=utf-8", ""};
            refused.headers.push_back({"Content-Range", "bytes */" + std::to_string(size)});
            return refused;
        }
        // For a file of 1000 bytes, "bytes=900-" and "bytes=900-5000" both become 900 to 999, a
        // length of 100.
        if (open || last >= size) last = size - 1;
        answer.status = 206;
        answer.headers.push_back({"Content-Range", "bytes " + std::to_string(first) + "-" +
                                                       std::to_string(last) + "/" +
                                                       std::to_string(size)});
        answer.fileOffset = first;
        answer.fileLength = last - first + 1;
    } else {
        answer.fileLength = size;
    }
    // The descriptor leaves with the answer and is no longer closed here; the 416 answer carries
    // none, which is why that branch closes it.
    answer.fd = fd;
    return answer;
}

} // namespace

bool UpdateDirectory::open(std::string& error) {
    struct stat info {};
    m_root = realPath(m_directory);
    if (m_root.empty() || stat(m_root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "the update directory " + m_directory + " is not a directory";
        return false;
    }
    return true;
}

std::string UpdateDirectory::confined(const std::string& path) const {
    // A zero byte would cut the path short at c_str(), so the file resolved would differ from the
    // path asked for.
    if (path.empty() || path.find('\0') != std::string::npos || hasParentSegment(path)) return "";
    std::string real = realPath(m_root + "/" + path);
    // The slash is part of the comparison: with the root "/srv/up", a link to "/srv/upper/x" must
    // not count as inside. A path that did not resolve is empty and fails here too.
    if (real.compare(0, m_root.size() + 1, m_root + "/") != 0) return "";
    return real;
}

HttpServer::Response UpdateDirectory::answer(const std::string& path,
                                             const std::string& range) const {
    std::string real = confined(path);
    if (real.empty()) return notFound();
    int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0) return notFound();
    // The type is asked of the open descriptor, not of the path, so the size and type belong to
    // the very file that is served even if the name is replaced meanwhile.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return notFound();
    }
    return fileAnswer(fd, static_cast<uint64_t>(info.st_size), range);
}

} // namespace devserver
