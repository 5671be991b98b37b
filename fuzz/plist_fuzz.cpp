// The property-list reader on outside bytes: data tables may come from a
// download.

#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/PlistReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::readPlist(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
