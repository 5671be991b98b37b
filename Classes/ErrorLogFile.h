#pragma once

#include <cstddef>
#include <string>

// Records of the error log are formatted into a buffer of this many bytes,
// the terminating zero included.
constexpr size_t kErrorLogRecordSize = 20480;

// The text, cut (at a UTF-8 character boundary) so that it and `overhead`
// more bytes fit one record.
std::string FitToErrorLogRecord(const char* text, size_t overhead);

// Appends bytes to fileName in the engine's writable directory, opened for
// appending ("a+"), flushed and closed; false when it cannot be opened.
bool AppendToWritableFile(const char* fileName, const std::string& bytes);
