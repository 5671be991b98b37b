/*
 * Wraps the platform calls for appending a line and reading the clock; the functions keep no state
 * and report failure through their return value.
 */
#include "Classes/CLogBaseFun.h"

#include <ctime>
#include <sys/time.h>

#include "Classes/AppendRecord.h"

bool CLogBaseFun::wirteLineToFile(const std::string& line, const std::string& path) {
    return AppendRecord(path, line, kUnlimitedFileSize);
}

double CLogBaseFun::secondNow() {
    struct timeval now;
    if (gettimeofday(&now, nullptr) != 0) return 0;
    // A tv_sec of 10 with a tv_usec of 250000 gives 10.25.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1e6;
}

std::string CLogBaseFun::LocalTimeText() {
    time_t now = time(nullptr);
    struct tm local;
    char text[64];
    if (!localtime_r(&now, &local) || !asctime_r(&local, text)) return "\n";
    return text;
}
