/*
 * Finds the directory of the running program through /proc/self/exe, and that of a loaded library
 * through the dynamic linker.
 */
#include "host/ProcessPaths.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

std::string DirectoryOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

} // namespace

std::string ExecutableDirectory() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    // readlink writes no terminating zero, so the string is built from the length.
    return DirectoryOf(std::string(path, static_cast<size_t>(length)));
}

std::string LoadedObjectDirectory(const char* symbol) {
    void* address = dlsym(RTLD_DEFAULT, symbol);
    Dl_info info;
    if (!address || !dladdr(address, &info) || !info.dli_fname) return "";
    char resolved[PATH_MAX];
    // The linker's name may be relative or a symbolic link.
    if (!realpath(info.dli_fname, resolved)) return "";
    return DirectoryOf(resolved);
}
