#pragma once

// One received game message: an owned copy of its bytes (the 2-byte length
// field included) followed by one zero byte, and its length without that
// zero. A plain record so that it moves through a queue as a value: copying
// it copies the pointer, not the bytes, so exactly one holder owns them at a
// time. NetReceiveBuffer allocates them with new[]; while the record is
// queued the queue's holder owns them, and whoever takes it from the queue
// frees data with delete[] (CNetWork after the delivery, or when it discards
// undelivered messages).
struct CNetData {
    char* data = nullptr;
    int length = 0;
};

// The scripts' code of the request in progress; the connection only stores it.
using NetCode = int;
