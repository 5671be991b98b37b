#pragma once

// The file helpers scripts call as class functions of CFileIoFun.

#include <string>

#include "engine/platform/PlistReader.h"

class CFileIoFun {
public:
    // The bytes of the file name resolves to through the search paths, read
    // as they are (never unpacked); "" when it is missing or empty (scripts get
    // nil then). mode is accepted for the scripts' sake and ignored. The text
    // is overwritten by the next call.
    static const std::string& getFileData(const char* name, const char* mode);
    // True when the file at path, as given, can be opened for reading.
    static bool isFileAccess(const char* path);
    // Deletes the file at path with remove(); a null path does nothing.
    static void removeFile(const char* path);
    // The array of values of the property list name resolves to; empty when
    // it is missing or malformed (with a log line).
    static eng::PlistValue loadXmlFile(const char* name);
};
