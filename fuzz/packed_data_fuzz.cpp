// The packed-file readers on outside bytes: the first input byte picks the
// name the key comes from, the rest is the file (downloaded files and
// packaged ones alike may be damaged or hostile).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "Classes/PackedData.h"
#include "engine/base/Log.h"

namespace {

const char* const kNames[] = {"publicscript/gameconfig.lua", "x.lua", "lib.d/main", "a.lu", ""};

std::string g_directory;
std::string g_file;

void RemoveScratchFile() {
    unlink(g_file.c_str());
    rmdir(g_directory.c_str());
}

// A plain write: the atomic, synced one would dominate the run time.
void WriteFile(const std::string& bytes) {
    FILE* out = fopen(g_file.c_str(), "wb");
    if (!out || fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || fclose(out) != 0)
        abort();
}

void CheckTerminated(const unsigned char* bytes, size_t size) {
    if (bytes[size] != 0) abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogEnabled(false);
    char directory[] = "/tmp/packed_data_fuzz.XXXXXX";
    if (!mkdtemp(directory)) abort();
    g_directory = directory;
    g_file = g_directory + "/file.lua";
    atexit(RemoveScratchFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
    const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);

    char* input = new char[file.size() + 1];
    memcpy(input, file.data(), file.size());
    unsigned long length = 0;
    char* decoded = decodeFileData(name, input, file.size(), length, true);
    CheckTerminated(reinterpret_cast<unsigned char*>(decoded), length);
    delete[] decoded;

    std::string bytes = file;
    unpackFileData(name, bytes);

    // The whole-file read, through a real file as the loader does it.
    WriteFile(file);
    eng::Data read = getDataFromFile(g_file, true, data[0] % 64 + 1);
    if (!read.isNull() && read.size() > 0 && file[0] == '~')
        CheckTerminated(read.bytes(), read.size());
    return 0;
}
