#pragma once

namespace VQBaseLib {

// Debug captures of the raw bytes sent and received: "log_send.txt" and "log_recv.txt" in the
// working directory. They hold whatever crossed the wire, so never enable them in a release.
// Not locked: use each capture from one thread.

// Creates (truncating) the capture file; an open capture is closed first.
void XP_DEBUG_OPEN_SENDDATA_LOG();
// Appends len raw bytes to the open capture; nothing when it is not open.
void XP_DEBUG_SAVE_SENDDATA_LOG(const char* data, int len);
void XP_DEBUG_CLOSE_SENDDATA_LOG();

void XP_DEBUG_OPEN_RECVDATA_LOG();
void XP_DEBUG_SAVE_RECVDATA_LOG(const char* data, int len);
void XP_DEBUG_CLOSE_RECVDATA_LOG();

} // namespace VQBaseLib
