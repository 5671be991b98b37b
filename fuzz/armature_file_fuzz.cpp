// The armature data reader on outside bytes: armature files arrive with hot updates.

#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/PlistReader.h"
#include "engine/scene/ArmatureFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::PlistValue root = eng::readPlist(std::string(reinterpret_cast<const char*>(data), size));
    eng::ArmatureFile file;
    file.read(root, "fuzz.armature");
    return 0;
}
