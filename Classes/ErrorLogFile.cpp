/*
 * Trims text to one record's size and appends records to size-capped files.
 */
#include "Classes/ErrorLogFile.h"

#include "Classes/AppendRecord.h"
#include "engine/base/Utf8Cut.h"
#include "engine/platform/FileUtils.h"

std::string FitToErrorLogRecord(const char* text, size_t overhead) {
    // Comparing first keeps the unsigned subtraction from wrapping: overhead 79 leaves 20400
    // bytes, 20479 or more leaves 0.
    size_t room = kErrorLogRecordSize - 1 > overhead ? kErrorLogRecordSize - 1 - overhead : 0;
    std::string whole(text);
    whole.resize(eng::utf8CutLength(whole, room));
    return whole;
}

bool AppendToWritableFile(const char* fileName, const std::string& bytes) {
    return AppendRecord(eng::FileUtils::getInstance()->getWritablePath() + fileName, bytes,
                        kErrorLogMaxFileSize);
}
