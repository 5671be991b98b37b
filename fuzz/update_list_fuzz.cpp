// A server's file list on arbitrary bytes: every line read as a list entry
// and its name checked as a name a list may carry. Neither may crash or
// overrun; a verified entry always has a 64-digit lower-case digest and a
// name, a safe name is never absolute and never climbs out.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/UpdateFiles.h"
#include "Classes/UpdateListEntry.h"
#include "engine/base/Log.h"

namespace {

void check(const std::string& line) {
    UpdateListEntry entry;
    if (!UpdateListEntry::Parse(line, entry)) return;
    if (entry.verified && (entry.sha256.size() != 64 || entry.name.empty() ||
                           entry.sha256.find_first_not_of("0123456789abcdef") != std::string::npos))
        std::abort();
    if (UpdateFiles::IsSafeName(entry.name) &&
        (entry.name[0] == '/' || entry.name == ".." || entry.name.rfind("../", 0) == 0 ||
         entry.name.find("/../") != std::string::npos ||
         entry.name.size() > UpdateFiles::kMaxNameLength))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::setLogEnabled(false);
    const std::string list(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos) end = list.size();
        check(list.substr(start, end - start + (end < list.size() ? 1 : 0)));
        start = end + 1;
    }
    return 0;
}
