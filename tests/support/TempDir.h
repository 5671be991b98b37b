#pragma once

#include <string>

namespace mobrel_test {

// A fresh directory under $TMPDIR (or /tmp), removed with its contents when
// the object goes. path() ends with '/'.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

// Whole-file helpers for test fixtures.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

} // namespace mobrel_test
