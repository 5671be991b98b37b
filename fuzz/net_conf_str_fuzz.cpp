// The layout normaliser on outside text: protocol files ship with the
// scripts and may come damaged. The result must be a terminated text of at
// most 1,023 characters, and normalising it again must keep within that too.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Classes/network/ProtocolTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* result = DecodeNetConfStr(text.c_str());
    size_t length = strlen(result);
    if (length > 1023) abort();
    std::string once(result);
    if (strlen(DecodeNetConfStr(once.c_str())) > 1023) abort();
    return 0;
}
