#pragma once

#include <cstddef>
#include <limits>
#include <string>

// A maxFileSize of AppendRecord that lets the file grow for ever.
constexpr size_t kUnlimitedFileSize = std::numeric_limits<size_t>::max();

// Appends record to the file at path (created when missing) so that the file
// only ever holds whole records: when the process is killed during the write,
// or a full disk takes only part of it, the next append to the file writes
// the rest before its own record. When the file holds data and the record
// would take it past maxFileSize, the file is first renamed to path + ".1"
// (replacing an older one) and the record starts a new file, so no record is
// split across the two.
//
// Beside the file lies its journal, path + ".journal", an empty file between
// appends. Safe from any thread and from several processes at once. True when
// the record was taken: written, or kept in the journal to be completed; false
// when it is lost (the file or its journal cannot be opened or written).
bool AppendRecord(const std::string& path, const std::string& record, size_t maxFileSize);
