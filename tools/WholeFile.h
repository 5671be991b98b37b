#pragma once

// Whole-file reads and writes for the command-line tools, failing with the
// system's reason ("Permission denied") so that each tool's error line can
// say why. Only regular files are read: a FIFO would block the tool and a
// device has no end.

#include <string>

namespace tools {

// Reads the regular file at path into bytes. False with the reason in error
// (strerror text, or what kind of file it is instead).
bool readWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Replaces the file at path (its directory must exist) by bytes. False with
// the reason in error.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error);

} // namespace tools
