#include "Classes/ReleaseFileDataFromZip.h"

#include <unzip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/PackagePath.h"
#include "engine/scene/Director.h"

namespace {

constexpr unsigned int kMaxEntryName = 1024;
constexpr unsigned long kDirectoryAttribute = 0x10;
// The package's "assets/" folder is not part of the target path.
constexpr size_t kAssetsFolderLength = 7;

bool LeavesTargetDirectory(const std::string& relative) {
    if (relative.empty() || relative[0] == '/') return true;
    size_t start = 0;
    for (;;) {
        size_t end = relative.find('/', start);
        if (relative.compare(start, end == std::string::npos ? end : end - start, "..") == 0)
            return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

// The extraction runs on whichever thread the Java side calls it from, but
// the event dispatcher and its listeners belong to the main thread: the event
// is raised there, through the scheduler's thread-safe queue.
void ReportPercent(unsigned long long index, unsigned long long count, int& last) {
    int percent = static_cast<int>(index * 100 / count);
    if (percent == last) return;
    last = percent;
    eng::Director::getInstance()->getScheduler()->performFunctionInMainThread([] {
        eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            "set_release_percent");
    });
}

// The whole current entry, checked against its CRC; false when it cannot be read.
bool ReadCurrentEntry(unzFile zip, unsigned long long size, std::string& bytes) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    bytes.resize(size);
    unsigned long long done = 0;
    int got = 1;
    while (done < size && got > 0) {
        unsigned int chunk =
            static_cast<unsigned int>(std::min<unsigned long long>(size - done, 1u << 30));
        got = unzReadCurrentFile(zip, &bytes[done], chunk);
        if (got > 0) done += static_cast<unsigned long long>(got);
    }
    // Closing checks the CRC of a completely read entry.
    bool complete = done == size && got >= 0;
    return unzCloseCurrentFile(zip) == UNZ_OK && complete;
}

void CreateParentDirectories(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string parent = path.substr(0, slash);
        if (access(parent.c_str(), F_OK) != 0) mkdir(parent.c_str(), 0777);
    }
}

// A target that did not get every byte is deleted, so the next run copies it again.
void WriteTarget(const std::string& target, const std::string& bytes) {
    CreateParentDirectories(target);
    FILE* file = fopen(target.c_str(), "ab+");
    if (!file) {
        eng::log("releaseFileDataFromZip: cannot create %s", target.c_str());
        return;
    }
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (fclose(file) != 0 || !written) {
        remove(target.c_str());
        eng::log("releaseFileDataFromZip: cannot write %s", target.c_str());
    }
}

void ReleaseEntry(unzFile zip, const char* name, unsigned long long size, const char* destDir) {
    std::string relative = strlen(name) > kAssetsFolderLength ? name + kAssetsFolderLength : "";
    if (LeavesTargetDirectory(relative)) {
        eng::log("releaseFileDataFromZip: skipped the entry %s", name);
        return;
    }
    std::string target = std::string(destDir) + relative;
    if (access(target.c_str(), F_OK) == 0) return;
    std::string bytes;
    if (!ReadCurrentEntry(zip, size, bytes)) {
        eng::log("releaseFileDataFromZip: cannot read the entry %s", name);
        return;
    }
    WriteTarget(target, bytes);
}

void ReleaseEntries(unzFile zip, const char* prefix, const char* destDir) {
    unz_global_info64 global;
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK || global.number_entry == 0) return;
    size_t prefixLength = strlen(prefix);
    int last = 0;
    int status = unzGoToFirstFile(zip);
    for (unsigned long long i = 0; i < global.number_entry && status == UNZ_OK;
         ++i, status = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        char name[kMaxEntryName + 1];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            continue;
        if (info.external_fa & kDirectoryAttribute) continue;
        ReportPercent(i, global.number_entry, last);
        // A longer name would be cut off, so it could not be the entry's own.
        if (info.size_filename > kMaxEntryName) {
            eng::log("releaseFileDataFromZip: skipped an entry with a name over %u bytes",
                     kMaxEntryName);
            continue;
        }
        if (strncmp(name, prefix, prefixLength) == 0)
            ReleaseEntry(zip, name, info.uncompressed_size, destDir);
    }
}

} // namespace

void releaseFileDataFromZip(const char* prefix, const char* destDir) {
    releaseFileDataFromZip(eng::packagePath(), prefix, destDir);
}

void releaseFileDataFromZip(const std::string& packagePath, const char* prefix,
                            const char* destDir) {
    if (!prefix || !destDir) return;
    unzFile zip = unzOpen64(packagePath.c_str());
    if (!zip) {
        eng::log("releaseFileDataFromZip: cannot open the package '%s'", packagePath.c_str());
        return;
    }
    ReleaseEntries(zip, prefix, destDir);
    unzClose(zip);
}
