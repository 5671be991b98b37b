/*
 * Puts a temporary file in place of a descriptor with dup2; the destructor restores the saved
 * descriptor and removes the file. Stdio buffers are flushed before each switch and each read, so
 * buffered text ends up on the side it was written for.
 */
#include "tests/support/CapturedOutput.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include "tests/support/TempDir.h"

namespace mobrel_test {

namespace {
void flushStreams() {
    fflush(stdout);
    fflush(stderr);
}
} // namespace

CapturedOutput::CapturedOutput(int fd) : m_fd(fd) {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/mobrel-out-XXXXXX";
    int file = mkstemp(&pattern[0]);
    if (file < 0) throw std::runtime_error("mkstemp failed");
    m_path = pattern;
    flushStreams();
    m_savedFd = dup(fd);
    dup2(file, fd);
    close(file);
}

CapturedOutput::~CapturedOutput() {
    flushStreams();
    dup2(m_savedFd, m_fd);
    close(m_savedFd);
    unlink(m_path.c_str());
}

std::string CapturedOutput::text() {
    flushStreams();
    return readFile(m_path);
}

} // namespace mobrel_test
