#pragma once

#include <string>

// The file and clock primitives of the native file logger.
class CLogBaseFun {
public:
    // Appends line to the file at path (created when missing) as one whole
    // record, even when the process is killed while writing (AppendRecord);
    // false, and the line lost, when the file cannot be opened or written.
    static bool wirteLineToFile(const std::string& line, const std::string& path);
    // The wall-clock time in seconds since the epoch, the microseconds as the
    // fraction; 0 when the clock cannot be read.
    static double secondNow();
    // The local time as asctime() writes it ("Wed Jun 30 21:49:08 1993\n");
    // "\n" when it cannot be formatted.
    static std::string LocalTimeText();
};
