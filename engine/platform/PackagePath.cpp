/*
 * Keeps one process-wide path string, locking a mutex for the write and for the copy handed out.
 */
#include "engine/platform/PackagePath.h"

#include <mutex>

namespace eng {

namespace {

std::mutex g_mutex;
std::string g_path;

} // namespace

void setPackagePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_path = path;
}

std::string packagePath() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_path;
}

} // namespace eng
