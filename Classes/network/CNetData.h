#pragma once

// One received game message: an owned copy of its bytes (the 2-byte length
// field included) followed by one zero byte, and its length without that
// zero. Whoever takes it from a queue frees data with delete[].
struct CNetData {
    char* data = nullptr;
    int length = 0;
};

// The scripts' code of the request in progress; the connection only stores it.
using NetCode = int;
