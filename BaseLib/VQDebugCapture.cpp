/*
 * Writes raw traffic to two independent files, one per direction, through shared open, save and
 * close helpers. A null stream means the capture is off, which turns saving and closing into
 * no-ops.
 */
#include "BaseLib/VQDebugCapture.h"

#include <cstdio>

namespace VQBaseLib {

namespace {

std::FILE* sendCapture = nullptr;
std::FILE* recvCapture = nullptr;

void closeCapture(std::FILE*& capture) {
    if (capture == nullptr) return;
    std::fclose(capture);
    // The reference parameter resets the caller's variable, so a second close does nothing.
    capture = nullptr;
}

void openCapture(std::FILE*& capture, const char* name) {
    closeCapture(capture);
    // A failed open leaves null, and later saves are skipped.
    capture = std::fopen(name, "w");
}

void saveToCapture(std::FILE* capture, const char* data, int len) {
    if (capture == nullptr || data == nullptr || len <= 0) return;
    std::fwrite(data, 1, static_cast<size_t>(len), capture);
    // Flushing each block keeps it out of the stdio buffer, where a crash would lose it.
    std::fflush(capture);
}

} // namespace

void XP_DEBUG_OPEN_SENDDATA_LOG() { openCapture(sendCapture, "log_send.txt"); }

void XP_DEBUG_SAVE_SENDDATA_LOG(const char* data, int len) {
    saveToCapture(sendCapture, data, len);
}

void XP_DEBUG_CLOSE_SENDDATA_LOG() { closeCapture(sendCapture); }

void XP_DEBUG_OPEN_RECVDATA_LOG() { openCapture(recvCapture, "log_recv.txt"); }

void XP_DEBUG_SAVE_RECVDATA_LOG(const char* data, int len) {
    saveToCapture(recvCapture, data, len);
}

void XP_DEBUG_CLOSE_RECVDATA_LOG() { closeCapture(recvCapture); }

} // namespace VQBaseLib
