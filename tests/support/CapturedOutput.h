#pragma once

#include <string>

namespace mobrel_test {

// Redirects a standard stream (1 or 2) into a temporary file while alive;
// text() returns what was written so far.
class CapturedOutput {
public:
    explicit CapturedOutput(int fd);
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    std::string text();

private:
    int m_fd;
    int m_savedFd;
    std::string m_path;
};

} // namespace mobrel_test
