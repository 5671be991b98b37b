#include "Classes/ErrorLogFile.h"

#include <cstdio>

#include "engine/base/Utf8Cut.h"
#include "engine/platform/FileUtils.h"

std::string FitToErrorLogRecord(const char* text, size_t overhead) {
    size_t room = kErrorLogRecordSize - 1 > overhead ? kErrorLogRecordSize - 1 - overhead : 0;
    std::string whole(text);
    whole.resize(eng::utf8CutLength(whole, room));
    return whole;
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
