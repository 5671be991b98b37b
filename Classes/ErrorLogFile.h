#pragma once

#include <cstddef>
#include <string>

// The error log: "error.log" in the engine's writable directory.
constexpr char kErrorLogName[] = "error.log";

// Records of the error log are formatted into a buffer of this many bytes,
// the terminating zero included.
constexpr size_t kErrorLogRecordSize = 20480;

// A log file is started afresh when a record would take it past this size:
// the full file becomes "<name>.1" (for the error log "error.log.1"),
// replacing an older one. So a script that fails every frame cannot fill the
// disk; each log keeps at most about twice this much.
constexpr size_t kErrorLogMaxFileSize = 1024 * 1024;

// The text, cut (at a UTF-8 character boundary) so that it and `overhead`
// more bytes fit one record.
std::string FitToErrorLogRecord(const char* text, size_t overhead);

// Appends bytes as one record to fileName in the engine's writable directory
// (created when missing): the file only ever holds whole records, even when
// the process is killed while writing, and it is started afresh past
// kErrorLogMaxFileSize (AppendRecord). False when the record is lost.
bool AppendToWritableFile(const char* fileName, const std::string& bytes);
