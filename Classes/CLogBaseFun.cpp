#include "Classes/CLogBaseFun.h"

#include <cstdio>
#include <ctime>
#include <sys/time.h>

bool CLogBaseFun::wirteLineToFile(const std::string& line, const std::string& path) {
    FILE* file = fopen(path.c_str(), "a+");
    if (!file) return false;
    fwrite(line.data(), 1, line.size(), file);
    fflush(file);
    fclose(file);
    return true;
}

double CLogBaseFun::secondNow() {
    struct timeval now;
    if (gettimeofday(&now, nullptr) != 0) return 0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1e6;
}

std::string CLogBaseFun::LocalTimeText() {
    time_t now = time(nullptr);
    struct tm local;
    char text[64];
    if (!localtime_r(&now, &local) || !asctime_r(&local, text)) return "\n";
    return text;
}
