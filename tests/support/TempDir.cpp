/*
 * Makes and removes uniquely named scratch directories, and reads and writes whole files as raw
 * bytes.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace mobrel_test {

TempDir::TempDir() {
    const char* base = getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp writes the final name over the X's, so it needs
    // this string's own buffer.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/mobrel-test-XXXXXX";
    if (!mkdtemp(&pattern[0])) throw std::runtime_error("mkdtemp failed");
    m_path = pattern + "/";
}

TempDir::~TempDir() {
    // FTW_DEPTH visits contents before their directory, which remove() needs empty; FTW_PHYS
    // removes symbolic links without following them.
    nftw(
        m_path.c_str(),
        [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace mobrel_test
