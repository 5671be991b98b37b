#include "Classes/ErrorLogFile.h"

#include <cstdio>
#include <cstring>

#include "engine/platform/FileUtils.h"

namespace {
bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
} // namespace

std::string FitToErrorLogRecord(const char* text, size_t overhead) {
    size_t room = kErrorLogRecordSize - 1 > overhead ? kErrorLogRecordSize - 1 - overhead : 0;
    size_t length = strlen(text);
    if (length <= room) return std::string(text, length);
    while (room > 0 && IsUtf8Continuation(text[room])) --room;
    return std::string(text, room);
}

bool AppendToWritableFile(const char* fileName, const std::string& bytes) {
    std::string path = eng::FileUtils::getInstance()->getWritablePath() + fileName;
    FILE* file = fopen(path.c_str(), "a+");
    if (!file) return false;
    fwrite(bytes.data(), 1, bytes.size(), file);
    fflush(file);
    fclose(file);
    return true;
}
