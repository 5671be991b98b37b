// The protocol table loader on outside bytes: the protocol file ships with
// the scripts and may come damaged or hostile in a download. The first input
// byte picks whether the rest is parsed directly or goes through the file
// loader (where a leading "~" makes it a packed file).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Classes/network/ProtocolTable.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

std::string g_directory;
std::string g_file;

void RemoveScratchFiles() {
    unlink(g_file.c_str());
    rmdir((g_directory + "/network").c_str());
    rmdir(g_directory.c_str());
}

// A plain write: the atomic, synced one would dominate the run time.
void WriteFile(const std::string& bytes) {
    FILE* out = fopen(g_file.c_str(), "wb");
    if (!out || fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || fclose(out) != 0)
        abort();
}

// Every layout the table serves must be a terminated text within the limit.
void CheckLookups(const ProtocolTable& table) {
    for (unsigned mode = 0; mode < 4; ++mode)
        for (unsigned action = 0; action < 4; ++action)
            for (bool first : {true, false}) {
                const char* layout = table.GetNetProtocol(mode, action, first);
                if (layout && std::string(layout).size() > 1023) abort();
            }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogEnabled(false);
    char directory[] = "/tmp/protocol_table_fuzz.XXXXXX";
    if (!mkdtemp(directory)) abort();
    g_directory = directory;
    if (mkdir((g_directory + "/network").c_str(), 0700) != 0) abort();
    g_file = g_directory + "/" + ProtocolTable::kFileName;
    eng::FileUtils::getInstance()->setSearchPaths({g_directory});
    atexit(RemoveScratchFiles);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    ProtocolTable table;
    if (data[0] & 1) {
        table.Parse(bytes, size - 1);
    } else {
        WriteFile(std::string(bytes, size - 1));
        table.LoadNetConf();
    }
    CheckLookups(table);
    DecodeNetConfStr(std::string(bytes, size - 1).c_str());
    return 0;
}
